#!/usr/bin/env python3
"""Rough play-tester for Challenge levels: a greedy player drops pieces on a simplified board and reports
how many moves it needs to meet the quests. It models lines, blocks, layers, boxes, kittens, ghosts,
bombs, bricks, cakes, fruit and balloons, colour boxes, countdowns, spreading hazards and the spawn
scheduler well enough to compare levels and balance move limits. It keeps no clock, uses no booster,
does not shift boards and does not wander ghosts, and it plays worse than a person: it often fills a
board it could have cleared. Read its numbers as a floor to compare levels by, not as a verdict.

    tools/levels/playtest.py assets/levels/level_012.json [more files] [--games 40] [--seed 1] [--nolimit]
"""
import argparse
import json
import os
import random
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

NOT_FILLED = {0, 3, 5, 20, 22, 24, 28}


def load_shapes():
    with open(os.path.join(ROOT, "assets", "data", "shapes.json")) as f:
        shapes = json.load(f)["shapes"]
    out = []
    for s in shapes:
        cells = [(c - 2, r - 2) for r, row in enumerate(s["rows"]) for c, ch in enumerate(row) if ch == "1"]
        out.append(cells)
    return out


def load_weights(level):
    col = {13: "PercentLv13", 48: "PercentLv48", 66: "PercentLv66", 71: "PercentLv71", 97: "PercentLv97"}.get(
        level, "Percent0_15" if level < 16 else "Percent15_50")
    with open(os.path.join(ROOT, "assets", "data", "DataPercentChallenger.txt")) as f:
        lines = [l.strip().split(",") for l in f if l.strip()]
    i = lines[0].index(col)
    return [float(l[i]) for l in lines[1:]]


QUESTS = {
    "CountQuest": "dog", "CountQuestBlock": "block", "CountQuestGosh": "ghost", "CountQuestIronBox": "iron",
    "CountQuestIce": "ice", "CountQuestScore": "score", "CountQuestBoomSp1": "cross", "CountQuestBoomSp2": "area",
    "CountQuestBubbleBig": "bigbubble", "CountQuestCakeCream": "cake", "CountQuestRocket": "rocket",
    "CountQuestWaterMelon": "melon", "CountQuestChainIron": "chain", "CountQuestBrick": "brick",
    "CountQuestBalloon": "balloon", "CountQuestBoxRed": "red", "CountQuestBoxYellow": "yellow",
    "CountQuestBoxBlue": "blue",
}
BONUS = [0, 10, 30, 60, 100, 150, 250]


class Board:
    def __init__(self, level, rng):
        self.m = level
        self.w, self.h = level["CountX"], level["CountY"]
        self.rng = rng
        self.cell = {}
        for i, t in enumerate(level["ListTile"]):
            x, y = divmod(i, self.h)
            c = dict(code=t.get("TypeId", 0), ice=t.get("LevelIceNormal", 0), choc=t.get("LevelChocolate", 0),
                     box=t.get("LevelBoxIron", 0), big=t.get("LevelBubbleBig", 0), chain=t.get("LevelChainIron", 0),
                     spread=t.get("LevelIceSpread", 0), fall=t.get("DestroyItemFall", 0) > 0,
                     fly=t.get("DestroyItemFly", 0) > 0, cake=-1, lvl=0, time=0)
            if c["code"] == 2:
                c["lvl"] = 1
            if c["code"] == 7:
                c["lvl"] = 2
            if c["code"] == 4:
                c["lvl"] = 2
            if c["code"] == 24:
                c["lvl"] = 2
            if c["code"] == 20:
                c["lvl"] = 1
            if c["code"] == 6:
                c["time"] = 10 if level.get("IsHaveBlockTime") else 15 if level.get("IsHaveBlockTime15") else 20
            if c["code"] == 11:
                c["time"] = 10 if level.get("AutoSpawnBoomIce") else 15 if level.get("AutoSpawnBoomIce15") else 20
            if c["code"] == 23:
                c["time"] = 3
            if t.get("IdCake", -1) != -1:
                c["cake"] = t["IdCake"]
                c["code"] = 3
                if t["IdCake"] == i:
                    c["lvl"] = 4
            self.cell[(x, y)] = c
        self.got = {k: 0 for k in QUESTS.values()}
        self.need = {QUESTS[k]: level.get(k, 0) for k in QUESTS if level.get(k, 0) > 0}
        self.lost = False
        self.choc_count = self.kiln_count = self.idle = self.moves = 0
        self.turns = set()
        self.floating = []
        if level.get("AutoSpawnBubble") and level.get("CountQuest", 0) > 0:
            self.float_bubbles()

    def filled(self, x, y):
        c = self.cell[(x, y)]
        return c["code"] not in NOT_FILLED

    def on(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def fits(self, shape, ax, ay):
        for dx, dy in shape:
            x, y = ax + dx, ay + dy
            if not self.on(x, y) or self.cell[(x, y)]["code"] != 0:
                return False
        return True

    def credit(self, kind, n=1):
        self.got[kind] += n

    # One line hit on a cell.
    def hit(self, x, y, blast=False):
        c = self.cell[(x, y)]
        code = c["code"]
        if code in (49, 5, 0) and not (code == 0 and c["big"]):
            return False
        if code == 27:
            return False
        if c["chain"]:
            if blast:
                c["chain"] = 0
                self.credit("chain")
            return False
        if c["big"]:
            c["big"] -= 1
            if c["big"] == 0:
                self.credit("bigbubble")
            if code == 0:
                return False
        for layer in ("ice", "choc", "spread"):
            if c[layer]:
                if layer == "spread":
                    self.melt(x, y)
                else:
                    c[layer] -= 1
                    if layer == "ice" and c[layer] == 0:
                        self.credit("ice")
                return True
        if code == 1:
            if not blast:
                self.credit("block")
            self.free(c)
        elif code in (2, 7):
            c["lvl"] -= 1
            if c["lvl"] <= 0:
                self.credit("dog")
                self.free(c)
        elif code == 9:
            self.credit("dog")
        elif code == 10:
            c["box"] -= 1
            if c["box"] <= 0 or blast:
                self.credit("iron")
                self.free(c)
        elif code == 13:
            self.credit("iron")
        elif code == 4:
            c["lvl"] -= 1
            if c["lvl"] <= 0 or blast:
                self.credit("ghost")
                self.free(c)
        elif code in (15, 16, 17, 18):
            self.credit("cross" if code in (15, 16) else "area")
            self.free(c)
            if code in (16, 18):
                self.rearm.append(((x, y), code))  # renewing bombs come back once the blast is over
            self.pending.append(("cross" if code in (15, 16) else "area", x, y))
        elif code in (19, 12):
            self.credit("rocket", 1 if code == 19 else 3)
            self.free(c)
            self.pending.extend([("rocket", x, y)] * (1 if code == 19 else 3))
        elif code in (29, 30, 31):
            self.credit({29: "red", 30: "yellow", 31: "blue"}[code])
            self.free(c)
        elif code in (20, 24):
            if blast:
                self.credit("brick")
                self.free(c)
        elif code == 3:
            if blast:
                self.bite(c)
        elif code == 21:  # a kiln stays through line clears; only a blast removes it
            if blast:
                self.free(c)
        else:  # random box, cotton, time block, ice bomb, empty ball, toxic items
            if code == 8:
                c["code"] = 1
                return True
            if code == 14:
                self.credit(self.rng.choice(list(self.need) or ["block"]))
            self.free(c)
        return True

    def free(self, c):
        big = c["big"]
        c.update(code=0, lvl=0, time=0, box=0, ice=0, choc=0, chain=0, spread=0)
        c["big"] = big

    def melt(self, x, y):
        todo = [(x, y)]
        while todo:
            p = todo.pop()
            if not self.on(*p) or not self.cell[p]["spread"]:
                continue
            self.cell[p]["spread"] = 0
            todo += [(p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)]

    def bite(self, c):
        main = self.cell[divmod(c["cake"], self.h)]
        if main["lvl"] <= 0:
            return
        main["lvl"] -= 1
        if main["lvl"] == 0:
            self.credit("cake")
            mx, my = divmod(c["cake"], self.h)
            for p in ((mx, my), (mx + 1, my), (mx, my + 1), (mx + 1, my + 1)):
                self.cell[p].update(code=0, cake=-1)

    # Rockets fly to what the quests still need.
    def wanted(self, c):
        need = {k for k, n in self.need.items() if self.got[k] < n}
        code = c["code"]
        return ((code in (2, 7, 9) and "dog" in need) or (code == 3 and "cake" in need)
                or (code == 4 and "ghost" in need) or (code in (10, 13) and "iron" in need)
                or (code in (15, 16) and "cross" in need) or (code in (17, 18) and "area" in need)
                or (code in (20, 24) and "brick" in need) or (code == 29 and "red" in need)
                or (code == 30 and "yellow" in need) or (code == 31 and "blue" in need) or code == 14
                or (c["chain"] and "chain" in need) or (c["ice"] and "ice" in need)
                or (c["big"] and "bigbubble" in need))

    def neighbours_react(self, cleared):
        # Bricks break beside a cleared cell; cakes lose a bite per clear beside them.
        cakes = set()
        for (x, y) in cleared:
            for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if not self.on(*p):
                    continue
                c = self.cell[p]
                if c["code"] in (20, 24):
                    c["lvl"] -= 1
                    if c["lvl"] <= 0:
                        self.credit("brick")
                        self.free(c)
                elif c["code"] == 3 and c["cake"] >= 0:
                    cakes.add(c["cake"])
        for k in cakes:
            self.bite(self.cell[divmod(k, self.h)])

    def blasts(self):
        while self.pending:
            kind, x, y = self.pending.pop()
            if kind == "cross":
                cells = [(x, j) for j in range(self.h)] + [(i, y) for i in range(self.w)]
            elif kind == "area":
                cells = [(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)]
            else:
                targets = [p for p, c in sorted(self.cell.items()) if self.wanted(c)]
                if not targets:
                    targets = [p for p, c in self.cell.items() if c["code"] not in (0, 5, 49)]
                cells = [self.rng.choice(targets)] if targets else []
            for p in cells:
                if self.on(*p):
                    self.hit(*p, blast=True)

    def settle(self):
        moved = True
        while moved:
            moved = False
            for (x, y), c in list(self.cell.items()):
                if c["code"] == 22 and self.on(x, y + 1) and self.cell[(x, y + 1)]["code"] == 0:
                    self.cell[(x, y + 1)].update(code=22)
                    c["code"] = 0
                    moved = True
                elif c["code"] == 28 and self.on(x, y - 1) and self.cell[(x, y - 1)]["code"] == 0:
                    self.cell[(x, y - 1)].update(code=28)
                    c["code"] = 0
                    moved = True
        for p, c in self.cell.items():
            if c["code"] == 22 and c["fall"] and (not self.on(p[0], p[1] + 1) or self.cell[(p[0], p[1] + 1)]["code"] != 0):
                self.credit("melon")
                c["code"] = 0
            if c["code"] == 28 and c["fly"] and (not self.on(p[0], p[1] - 1) or self.cell[(p[0], p[1] - 1)]["code"] != 0):
                self.credit("balloon")
                c["code"] = 0

    def place(self, shape, ax, ay):
        self.pending = []
        self.rearm = []
        for dx, dy in shape:
            self.cell[(ax + dx, ay + dy)]["code"] = 1
        rows = [y for y in range(self.h) if all(self.filled(x, y) for x in range(self.w))]
        cols = [x for x in range(self.w) if all(self.filled(x, y) for y in range(self.h))]
        cells = {(x, y) for y in rows for x in range(self.w)} | {(x, y) for x in cols for y in range(self.h)}
        cleared = []
        for p in sorted(cells):
            if self.hit(*p):
                cleared.append(p)
        self.neighbours_react(cleared)
        self.blasts()
        for p, code in self.rearm:
            if self.cell[p]["code"] == 0:
                self.cell[p]["code"] = code
        self.settle()
        lines = len(rows) + len(cols)
        if self.floating and rows:
            popped = [b for b in self.floating if b[1] in rows]
            self.floating = [b for b in self.floating if b[1] not in rows]
            self.credit("dog", len(popped))
            if not self.floating:
                self.float_bubbles()
        self.moves += 1
        self.credit("score", len(shape) + (BONUS[lines] if lines <= 6 else 0))
        if lines == 0:
            self.tick()
        if self.spawns:
            self.scheduler()
        return lines

    # ---- hazards of a move that clears nothing ------------------------------------------------------

    def tick(self):
        m = self.m
        self.wander_free = True
        if m.get("IsIceSpread"):
            if not any(c["spread"] for c in self.cell.values()):
                self.seed("spread")
            else:
                self.grow("spread")
        if m.get("IsSpawnChocolate") or any(c["choc"] for c in self.cell.values()):
            if not any(c["choc"] for c in self.cell.values()):
                if m.get("IsSpawnChocolate"):
                    self.seed("choc")
            else:
                self.choc_count += 1
                if self.choc_count >= 2:
                    self.choc_count = 0
                    self.grow("choc")
        if not (m.get("AutoSpawnBrickLv1") or m.get("AutoSpawnBrickLv2")):
            self.kiln_count += 1
            if self.kiln_count >= 2:
                self.kiln_count = 0
                self.kilns()
        if m.get("AutoSpawnBubble") and m.get("AutoSpawnPositionBubble") and m.get("CountQuest", 0) > 0:
            self.float_bubbles()
        for flag, t in (("IsHaveBlockTime", 10), ("IsHaveBlockTime15", 15), ("IsHaveBlockTime20", 20)):
            if m.get(flag) and not self.count(6):
                self.spawn_at(self.rule_a(), code=6, time=t)
        for flag, t in (("AutoSpawnBoomIce", 11), ("AutoSpawnBoomIce15", 16), ("AutoSpawnBoomIce20", 21)):
            if m.get(flag) and not self.count(11):
                self.spawn_at(self.rule_a(), code=11, time=t)
        if m.get("AutoSpawnEmptyBall") and not self.count(23):
            self.spawn_at(self.rule_a(), code=23, time=4)
        for p, c in list(self.cell.items()):
            covered = c["ice"] or c["choc"] or c["spread"]
            if c["code"] == 6:
                c["time"] -= 1
                if c["time"] < 0:
                    self.lost = True
            elif c["code"] == 11:
                c["time"] -= 1
                if c["time"] < 0:
                    self.free(c)
                    for dx in (-1, 0, 1):
                        for dy in (-1, 0, 1):
                            q = (p[0] + dx, p[1] + dy)
                            if self.on(*q) and self.cell[q]["code"] not in (0, 3, 5, 6, 49):
                                self.cell[q]["ice"] = 2
            elif c["code"] == 23:
                c["time"] -= 1
                if c["time"] < 0:
                    self.free(c)
            elif c["code"] == 27 and c.get("grey_new") != self.moves:
                c["time"] -= 1
                if c["time"] < 0:
                    c["code"] = 1
            elif c["code"] == 25 and not covered:
                c["time"] -= 1
                if c["time"] < 0:
                    self.free(c)
                    for dx in (-1, 0, 1):
                        for dy in (-1, 0, 1):
                            q = (p[0] + dx, p[1] + dy)
                            if self.on(*q):
                                self.grey(q)
            elif c["code"] == 26 and not covered:
                c["time"] -= 1
                if c["time"] < 0:
                    self.free(c)
                    blocks = self.rule_a()
                    if blocks:
                        self.grey(self.rng.choice(blocks))
            elif c["code"] in (29, 30, 31):
                c["code"] = {29: 30, 30: 31, 31: 29}[c["code"]]

    def grey(self, q):
        c = self.cell[q]
        if c["code"] == 1 and not (c["ice"] or c["choc"] or c["spread"] or c["chain"]):
            c.update(code=27, time=2, grey_new=self.moves)

    def count(self, *codes):
        return sum(1 for c in self.cell.values() if c["code"] in codes)

    def rule_a(self):
        return [p for p, c in sorted(self.cell.items())
                if c["code"] == 1 and not (c["ice"] or c["choc"] or c["spread"] or c["chain"])]

    def spawn_at(self, cells, **fields):
        if not cells:
            return
        p = self.rng.choice(cells)
        c = self.cell[p]
        if "layer" in fields:
            c[fields["layer"]] = fields["level"]
            return
        self.free(c)
        c.update(fields)

    def seed(self, layer):
        self.spawn_at(self.rule_a(), layer=layer, level=1 if layer == "spread" or self.m.get("IsSpawnChocolateLevel1") else 2)

    def grow(self, layer):
        for (x, y), c in sorted(self.cell.items()):
            if not c[layer]:
                continue
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in self.rule_a():
                    self.cell[q][layer] = 1 if layer == "spread" or self.m.get("IsSpawnChocolateLevel1") else 2
                    return

    def kilns(self):
        for (x, y), c in sorted(self.cell.items()):
            if c["code"] != 21:
                continue
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in self.rule_a():
                    self.cell[q].update(code=20, lvl=1)
                    break

    def float_bubbles(self):
        rows = [y for y in range(self.h) if any(self.cell[(x, y)]["code"] != 49 for x in range(self.w))]
        left = self.rng.sample(rows, 3)
        right = self.rng.sample(rows, 3)
        self.floating = [("L", y) for y in left] + [("R", y) for y in right]

    # ---- the spawn scheduler, after every drop ------------------------------------------------------------

    KINDS = [
        ("AutoSpawnBoomSp1", (15,), 3, dict(code=15)), ("AutoSpawnBoomSp2", (17,), 3, dict(code=17)),
        ("AutoSpawnBoxCotton", (14,), 3, dict(code=14)),
        ("AutoSpawnBubbleInBlockLv1", (2, 7), 3, dict(code=2, lvl=1)),
        ("AutoSpawnBubbleInBlockLv2", (2, 7), 3, dict(code=7, lvl=2)),
        ("AutoSpawnBoomIce", (11,), 1, dict(code=11, time=11)),
        ("AutoSpawnBoomIce15", (11,), 1, dict(code=11, time=16)),
        ("AutoSpawnBoomIce20", (11,), 1, dict(code=11, time=21)),
        ("AutoSpawnGosh", (4,), 1, dict(code=4, lvl=2)),
        ("AutoSpawnBoxIron1", (10, 13), 3, dict(code=10, box=1)),
        ("AutoSpawnBoxIron2", (10, 13), 3, dict(code=10, box=2)),
        ("AutoSpawnBoxIron3", (10, 13), 3, dict(code=10, box=3)),
        ("AutoSpawnBoxIron4", (10, 13), 3, dict(code=10, box=4)),
        ("AutoSpawnBoxIron5", (10, 13), 3, dict(code=10, box=5)),
        ("AutoSpawnBoxRandom", (8,), 3, dict(code=8)),
        ("AutoSpawnIceNormalLv1", "ice", 3, dict(layer="ice", level=1)),
        ("AutoSpawnIceNormalLv2", "ice", 3, dict(layer="ice", level=2)),
        ("AutoSpawnBubbleBig", "big", 5, None), ("AutoSpawnBubbleBigLevel2", "big", 5, None),
        ("AutoSpawnRocket", (19,), 3, dict(code=19)), ("AutoSpawnThreeRocket", (12,), 1, dict(code=12)),
        ("AutoSpawnWaterMelon", (22,), 3, None),
        ("AutoSpawnBrickLv1", (20, 24), 1, None), ("AutoSpawnBrickLv2", (20, 24), 1, None),
        ("AutoSpawnBombToxic10", (25,), 3, dict(code=25, time=10)),
        ("AutoSpawnBombToxic15", (25,), 3, dict(code=25, time=15)),
        ("AutoSpawnRocketToxic5", (26,), 3, dict(code=26, time=4)),
        ("AutoSpawnRocketToxic7", (26,), 3, dict(code=26, time=6)),
        ("AutoSpawnChainIron", "chain", 3, dict(layer="chain", level=1)),
        ("AutoSpawnBalloon", (28,), 3, None), ("AutoSpawnBoxColor", (29, 30, 31), 3, None),
    ]
    STAGE1 = ("AutoSpawnBubbleBig", "AutoSpawnBubbleBigLevel2", "AutoSpawnBoxColor")

    def on_board(self, what):
        if isinstance(what, str):
            return sum(1 for c in self.cell.values() if c[what])
        return self.count(*what)

    def spawn(self, flag, what, limit, fields):
        if self.on_board(what) >= limit:
            return
        if flag in ("AutoSpawnBubbleBig", "AutoSpawnBubbleBigLevel2"):
            cells = [p for p, c in self.cell.items() if c["code"] not in (3, 5, 49)]
            if cells:
                self.cell[self.rng.choice(cells)]["big"] = 1 if flag == "AutoSpawnBubbleBig" else 2
        elif flag == "AutoSpawnBoxColor":
            r = self.rng.randrange(90)
            code = 29 if r < 30 else (30 if self.rng.randrange(90) < 30 else 31)
            self.spawn_at(self.rule_a(), code=code)
        elif flag in ("AutoSpawnBrickLv1", "AutoSpawnBrickLv2"):
            cells = [p for p, c in sorted(self.cell.items()) if c["code"] == 0 and not c["ice"]]
            self.spawn_at(cells, code=20 if flag == "AutoSpawnBrickLv1" else 24, lvl=1 if flag == "AutoSpawnBrickLv1" else 2)
        elif flag in ("AutoSpawnWaterMelon", "AutoSpawnBalloon"):
            mark = "BlockSpawnWaterMelon" if flag == "AutoSpawnWaterMelon" else "BlockSpawnBalloon"
            step = 1 if flag == "AutoSpawnWaterMelon" else -1
            cells = []
            for i, t in enumerate(self.m["ListTile"]):
                if t.get(mark, 0) <= 0:
                    continue
                x, y = divmod(i, self.h)
                if self.cell[(x, y)]["code"] != 0 or not self.on(x, y + step):
                    continue
                ys = range(y + 1, self.h) if step == 1 else range(0, y)
                if any(self.cell[(x, yy)]["code"] != 0 for yy in ys):
                    cells.append((x, y))
            self.spawn_at(cells, code=22 if step == 1 else 28)
            self.settle()
        else:
            self.spawn_at(self.rule_a(), **fields)

    def scheduler(self):
        m = self.m
        kinds = [k for k in self.KINDS if m.get(k[0])]
        for k in kinds:
            if k[0] in self.STAGE1 and k[0] not in self.turns and self.on_board(k[1]) < 1:
                self.turns.add(k[0])
                self.spawn(*k)
        for k in kinds:
            if k[0] not in self.STAGE1 and k[0] not in self.turns and self.on_board(k[1]) < 1:
                self.turns.add(k[0])
                self.spawn(*k)
                return
        if self.idle < 2:
            self.idle += 1
            return
        for k in kinds:
            if k[0] not in self.turns:
                self.turns.add(k[0])
                self.spawn(*k)
                return
        self.idle = 1
        self.turns = set()

    def won(self):
        return all(self.got[k] >= n for k, n in self.need.items())

    def clone(self):
        b = Board.__new__(Board)
        b.__dict__.update(self.__dict__)
        b.cell = {p: dict(c) for p, c in self.cell.items()}
        b.got = dict(self.got)
        b.turns = set(self.turns)
        b.floating = list(self.floating)
        return b


SQUARE3 = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
LINE5H = [(dx, 0) for dx in range(-2, 3)]
LINE5V = [(0, dy) for dy in range(-2, 3)]


def room(b):
    # How well the board still takes the awkward pieces: a few placements of each is all that matters.
    total = 0
    for shape in (SQUARE3, LINE5H, LINE5V):
        n = 0
        for ax in range(b.w):
            for ay in range(b.h):
                if b.fits(shape, ax, ay):
                    n += 1
                    if n >= 3:
                        break
            if n >= 3:
                break
        total += n
    return total


def edges(b):
    # Boundary between free and filled cells: a ragged board has long edges and takes fewer pieces.
    n = 0
    for (x, y), c in b.cell.items():
        if c["code"] != 0:
            continue
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if not b.on(*q) or b.cell[q]["code"] != 0:  # the wall counts, so pieces go along it too
                n += 1
    return n


def progress(b):
    return sum(min(b.got[k], n) / n for k, n in b.need.items())


def crowding(b):
    # Free cells boxed in on all sides are hard to fill; count them as a cost.
    bad = 0
    for (x, y), c in b.cell.items():
        if c["code"] != 0:
            continue
        walls = 0
        for p in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if not b.on(*p) or b.cell[p]["code"] != 0:
                walls += 1
        if walls >= 3:
            bad += 1
    return bad


def play(level, number, shapes, weights, rng, cap=300):
    b = Board(level, rng)
    draw = lambda: rng.choices(range(len(weights)), weights=weights)[0]
    tray = [draw() for _ in range(3)]
    limit = level.get("MaxMovePlay", 0) or cap
    for move in range(1, cap + 1):
        best = None
        for slot, sid in enumerate(tray):
            for ax in range(b.w):
                for ay in range(b.h):
                    if not b.fits(shapes[sid], ax, ay):
                        continue
                    t = b.clone()
                    t.spawns = False
                    lines = t.place(shapes[sid], ax, ay)
                    score = (progress(t) * 100 + lines * 8 - edges(t) * 0.7 - crowding(t) * 3 + room(t) * 4
                             - (1000 if t.lost else 0))
                    score += rng.random() * 0.5
                    if best is None or score > best[0]:
                        best = (score, t, slot, (ax, ay))
        if best is None:
            return ("stuck", move - 1)
        slot = best[2]
        ax, ay = best[3]
        b.spawns = True
        b.place(shapes[tray[slot]], ax, ay)
        tray[slot] = draw()
        if b.lost:
            return ("timeblock", move)
        if b.won():
            return ("won", move)
        if move >= limit:
            return ("moves", move)
    return ("cap", cap)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("files", nargs="+")
    ap.add_argument("--games", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--nolimit", action="store_true", help="ignore the move limit")
    args = ap.parse_args()
    shapes = load_shapes()
    for f in args.files:
        level = json.load(open(f))
        if args.nolimit:
            level = dict(level, MaxMovePlay=0)
        number = int(os.path.basename(f)[6:9])
        weights = load_weights(number)
        rng = random.Random(args.seed * 1000 + number)
        results = [play(level, number, shapes, weights, rng) for _ in range(args.games)]
        wins = sorted(m for r, m in results if r == "won")
        reasons = {}
        for r, _ in results:
            reasons[r] = reasons.get(r, 0) + 1
        med = statistics.median(wins) if wins else None
        p80 = wins[int(len(wins) * 0.8) - 1] if len(wins) >= 5 else None
        limit = ("%d moves" % level["MaxMovePlay"] if level.get("MaxMovePlay") else
                 "%d s (clock not kept)" % level["MaxTimePlay"] if level.get("MaxTimePlay") else "none")
        print("%s  limit %s  won %d/%d  median %s  80%% %s  %s" % (
            os.path.basename(f), limit, len(wins), len(results), med, p80, reasons))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
