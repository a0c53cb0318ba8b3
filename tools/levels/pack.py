"""Levels 81-400: thirty-two themes of ten levels each, built from the theme's mechanics on the theme's board.

Every ten levels follow one plan: the first level brings the theme's new mechanic in gently (alone, few of
it, a generous limit), levels 2-9 mix it with what came before and tighten step by step (the second meets
its newcomer with nothing arriving during play yet), and the tenth is a breather, except level 400, the
finale, which meets all of its ten's mechanics at the peak's share.
Where a theme comes back to an old mechanic it combines it with others it has not met yet. What a level
holds is decided here; where its items stand is drawn from a generator seeded with the level number,
always in mirror-image pairs, so writing a level again gives the same file.

How hard each level is comes from its place in the ten and from one number per level in tuning.json
(`ease`: each step up gives more moves, fewer starting blocks and a smaller target), and where a
measurement has set one, a move limit or clock of its own (`moves`, `seconds`). tools/levels/rebalance.py
moves them after a measurement; change them by hand to nudge a level. A level may also have, where the plan of its ten does
not suit it: its own mix (`mix`, the mechanics it meets, and `heavy`, how much arrives), smaller targets
(`quests`), items it goes without (`drop`, cell tokens) and a board of its own (`board`); see build().

Some levels are fixed by the game's own data: 97 deals from a table of big pieces, 106 and 317 show the
tip about lines that cannot clear, 116 the brick tip, 150 the big-bubble tip, 171 the cake tip, 174 the
rocket-and-bubble tip, 234 and 316 the chocolate tip, 386 and 392 the tip about a block that never goes,
and 164 draws its pieces by score as Classic does.
"""
import json
import os
import random

import levelfile

HERE = os.path.dirname(os.path.abspath(__file__))
TUNING = os.path.join(HERE, "tuning.json")

# ---- boards: (width, height, cells cut away as holes) --------------------------------------------------


def corners(w, h, k):
    """The four corners cut away in steps of k cells."""
    out = set()
    for i in range(k):
        for j in range(k - i):
            out |= {(i, j), (w - 1 - i, j), (i, h - 1 - j), (w - 1 - i, h - 1 - j)}
    return out


BOARDS = {
    "square8": (8, 8, set()),
    "round8": (8, 8, corners(8, 8, 1)),
    "square9": (9, 9, set()),
    "round9": (9, 9, corners(9, 9, 2)),
    "wide10": (10, 10, set()),
    "round10": (10, 10, corners(10, 10, 2)),
    "tall8x9": (8, 9, set()),
    "narrow7x9": (7, 9, corners(7, 9, 1)),
    "notched8": (8, 8, {(3, 0), (4, 0), (3, 7), (4, 7), (0, 3), (0, 4), (7, 3), (7, 4)}),
    "ring10": (10, 10, corners(10, 10, 2) | {(4, 4), (5, 4), (4, 5), (5, 5)}),
    "cross9": (9, 9, corners(9, 9, 3)),
    "lantern8x9": (8, 9, corners(8, 9, 1) | {(3, 4), (4, 4)}),
}

# ---- mechanics: what each puts on the board, which quest counts it, which flags bring more -------------
# Each returns (tokens to place, quests, flags). `amount` grows with the level's place in its ten.


def m_iron(r, amount, heavy):
    # The busier the level, the thicker the boxes: four and five lines only late in a ten.
    lv = min(5, 1 + heavy + max(0, (amount - 6) // 2))
    # Arrivals: one-line boxes early in a ten, as thick as the starting ones later.
    arriving = 1 if heavy == 1 and amount < 6 else lv
    return [("10l%d" % lv, amount)], {"CountQuestIronBox": amount + (2 if heavy else 0)}, \
        ["AutoSpawnBoxIron%d" % arriving] if heavy else []


def m_ice(r, amount, heavy):
    lv = 2 if heavy else 1
    return [("1i%d" % lv, amount)], {"CountQuestIce": amount * lv}, \
        (["AutoSpawnIceNormalLv2"] if heavy > 1 else ["AutoSpawnIceNormalLv1"]) if heavy else []


def m_kitten(r, amount, heavy):
    toks = [("2", amount)] if not heavy else [("7", max(2, amount // 2)), ("2", max(2, amount // 2))]
    flags = ["AutoSpawnBubbleInBlockLv1"] if heavy == 1 else ["AutoSpawnBubbleInBlockLv2"] if heavy else []
    if heavy > 1:
        toks.append(("9", 1))
    count = sum(n for _, n in toks) + (2 if heavy else 0)
    return toks, {"CountQuest": count}, flags


def m_ghost(r, amount, heavy):
    n = max(2, amount // 2)
    return [("4", n)], {"CountQuestGosh": n + (1 if heavy else 0)}, ["AutoSpawnGosh"] if heavy else []


def m_bigbubble(r, amount, heavy):
    lv = 2 if heavy > 1 else 1
    return [(".b%d" % lv, amount)], {"CountQuestBubbleBig": amount * lv}, \
        (["AutoSpawnBubbleBigLevel2"] if heavy > 1 else ["AutoSpawnBubbleBig"]) if heavy else []


def m_chocolate(r, amount, heavy):
    return [("1c1", max(2, amount // 2))], {"CountQuestBlock": 16 + 4 * amount}, \
        ["IsSpawnChocolate"] + (["IsSpawnChocolateLevel1"] if heavy < 2 else [])


def m_bombs(r, amount, heavy):
    n = max(1, amount // 2)
    toks = [("15", n), ("17", n)]
    flags = ["AutoSpawnBoomSp1", "AutoSpawnBoomSp2"] if heavy else []
    return toks, {"CountQuestBoomSp1": n + (1 if heavy else 0), "CountQuestBoomSp2": n + (1 if heavy else 0)}, flags


def m_rocket(r, amount, heavy):
    # Rockets need something to fly at: iron boxes come with them.
    n = max(2, amount // 2)
    toks = [("19", n), ("10l2", n)]
    if heavy > 1:
        toks.append(("12", 1))
    return toks, {"CountQuestRocket": n + (3 if heavy > 1 else 0), "CountQuestIronBox": n}, \
        (["AutoSpawnRocket"] if heavy else []) + (["AutoSpawnThreeRocket"] if heavy > 1 else [])


def m_chain(r, amount, heavy):
    n = max(2, amount // 2)
    return [("1k", n), ("15", 1), ("17", 1)], {"CountQuestChainIron": n}, \
        ["AutoSpawnBoomSp2"] + (["AutoSpawnChainIron"] if heavy else [])


def m_cake(r, amount, heavy):
    n = 2 if heavy > 1 else 1
    return [("cake", n)], {"CountQuestCakeCream": n}, []


def m_brick(r, amount, heavy):
    n = max(2, amount // 2)
    toks = [("20", n)]
    flags = []
    if heavy == 1:
        toks.append(("21", 1))
    if heavy > 1:
        toks = [("24", n)]
        flags = ["AutoSpawnBrickLv2" if amount % 2 else "AutoSpawnBrickLv1"]
    return toks, {"CountQuestBrick": n + (2 if heavy else 0)}, flags


def m_melon(r, amount, heavy):
    n = 2 if not heavy else 3
    return [("melon", n)], {"CountQuestWaterMelon": n}, ["AutoSpawnWaterMelon"] if heavy else []


def m_balloon(r, amount, heavy):
    n = 2 if not heavy else 3
    return [("balloon", n)], {"CountQuestBalloon": n}, ["AutoSpawnBalloon"] if heavy else []


def m_colour(r, amount, heavy):
    n = 1 + (1 if amount > 5 else 0)
    toks = [("29", n), ("30", n), ("31", n)]
    return toks, {"CountQuestBoxRed": n, "CountQuestBoxYellow": n, "CountQuestBoxBlue": n}, \
        ["AutoSpawnBoxColor"] if heavy else []


def m_timeblock(r, amount, heavy):
    flag = ["IsHaveBlockTime20", "IsHaveBlockTime15", "IsHaveBlockTime"][min(2, heavy)]
    return [("6", 1)], {"CountQuestBlock": 20 + 4 * amount}, [flag]


def m_icebomb(r, amount, heavy):
    # Fuses of 20, 15 and 10 moves in turn as the levels get busier.
    flag = ["AutoSpawnBoomIce20", "AutoSpawnBoomIce15", "AutoSpawnBoomIce"][(amount + heavy) % 3]
    return [("11", 1), ("1i1", max(2, amount // 2))], {"CountQuestIce": max(2, amount // 2) + 2}, [flag]


def m_toxic(r, amount, heavy):
    toks = [("25", 1), ("26", 1)]
    flags = [["AutoSpawnBombToxic15", "AutoSpawnRocketToxic7"], ["AutoSpawnBombToxic15"],
             ["AutoSpawnBombToxic10", "AutoSpawnRocketToxic5"]][min(2, heavy)]
    return toks, {"CountQuestBlock": 24 + 4 * amount}, flags


def m_surprise(r, amount, heavy):
    n = max(2, amount // 2)
    return [("8", n), ("14", max(1, n // 2))], {"CountQuestBlock": 16 + 3 * amount, "CountQuestIronBox": 2}, \
        ["AutoSpawnBoxRandom", "AutoSpawnBoxCotton"] if heavy else ["AutoSpawnBoxCotton"]


def m_factory(r, amount, heavy):
    return [("13", 2), ("16", 1), ("18", 1)], {"CountQuestIronBox": 4 + amount // 2,
                                               "CountQuestBoomSp1": 2, "CountQuestBoomSp2": 2}, []


def m_emptyball(r, amount, heavy):
    return [("23", max(2, amount // 2))], {"CountQuestBlock": 20 + 4 * amount}, \
        ["AutoSpawnEmptyBall"] if heavy else []


def m_spreadice(r, amount, heavy):
    return [("1s", max(2, amount // 2)), ("1i1", 2)], {"CountQuestIce": 2 + amount // 2}, ["IsIceSpread"]


def m_stones(r, amount, heavy):
    # Every stone shuts a column for good (and their row): two, three at the most, keep the board playable.
    return [("x", 3 if heavy > 1 else 2)], {"CountQuestBlock": 18 + 4 * amount}, []


def m_score(r, amount, heavy):
    return [], {"CountQuestScore": 150 + 40 * amount}, []


MECHANICS = {
    "iron": m_iron, "ice": m_ice, "kitten": m_kitten, "ghost": m_ghost, "bigbubble": m_bigbubble,
    "chocolate": m_chocolate, "bombs": m_bombs, "rocket": m_rocket, "chain": m_chain, "cake": m_cake,
    "brick": m_brick, "melon": m_melon, "balloon": m_balloon, "colour": m_colour, "timeblock": m_timeblock,
    "icebomb": m_icebomb, "toxic": m_toxic, "surprise": m_surprise, "factory": m_factory,
    "emptyball": m_emptyball, "spreadice": m_spreadice, "stones": m_stones, "score": m_score,
}

# ---- the themes: (title, board, the mechanic of the ten, the ones it meets, shift) ----------------------
# shift: "" none, "down" landslide, "up" rising board, for every level of the ten past the first.

THEMES = [
    ("Iron foundry", "square8", "iron", ["rocket", "ice", "stones"], ""),                 # 81-90
    ("Big pieces", "wide10", "score", ["iron", "kitten", "bombs"], ""),                    # 91-100
    ("Stone garden", "square9", "stones", ["brick", "cake", "ice"], ""),                   # 101-110
    ("Brickworks", "square8", "brick", ["chocolate", "ghost", "bombs"], ""),               # 111-120
    ("Winter kittens", "tall8x9", "kitten", ["ice", "spreadice", "ghost"], ""),            # 121-130
    ("Fireworks", "round9", "bombs", ["chain", "rocket", "colour"], ""),                   # 131-140
    ("Soap sky", "square8", "bigbubble", ["balloon", "kitten", "rocket"], ""),             # 141-150
    ("Orchard", "tall8x9", "melon", ["brick", "iron", "cake"], ""),                        # 151-160
    ("Score rush", "round10", "score", ["bombs", "emptyball", "colour"], ""),              # 161-170
    ("Bakery", "square8", "cake", ["rocket", "bigbubble", "chocolate"], ""),               # 171-180
    ("Haunted halls", "ring10", "ghost", ["kitten", "iron", "toxic"], ""),                 # 181-190
    ("Landslide", "square8", "melon", ["iron", "kitten", "brick"], "down"),               # 191-200
    ("Fuse box", "round8", "timeblock", ["icebomb", "toxic", "stones"], ""),               # 201-210
    ("Colour carnival", "square9", "colour", ["bombs", "surprise", "ghost"], ""),          # 211-220
    ("Chain gang", "notched8", "chain", ["rocket", "iron", "ice"], ""),                    # 221-230
    ("Chocolate factory", "square8", "chocolate", ["factory", "cake", "brick"], ""),       # 231-240
    ("Up and away", "tall8x9", "balloon", ["bigbubble", "iron", "emptyball"], "up"),      # 241-250
    ("Frost", "round9", "spreadice", ["icebomb", "kitten", "chain"], ""),                  # 251-260
    ("Toxic lab", "square8", "toxic", ["surprise", "bombs", "ice"], ""),                   # 261-270
    ("Machine hall", "wide10", "factory", ["rocket", "chain", "stones"], ""),              # 271-280
    ("Surprise parcels", "lantern8x9", "surprise", ["colour", "kitten", "brick"], ""),     # 281-290
    ("Empty balls", "narrow7x9", "emptyball", ["kitten", "ice", "timeblock"], ""),         # 291-300
    ("Deep freeze", "square8", "ice", ["icebomb", "spreadice", "bigbubble"], ""),          # 301-310
    ("Sweet and stony", "cross9", "chocolate", ["stones", "cake", "melon"], ""),           # 311-320
    ("Rocket range", "round10", "rocket", ["bigbubble", "chain", "toxic"], ""),            # 321-330
    ("Kitten city", "ring10", "kitten", ["ghost", "bigbubble", "factory"], ""),            # 331-340
    ("Heavy metal", "square9", "iron", ["chain", "brick", "timeblock"], ""),               # 341-350
    ("Fruit and air", "tall8x9", "balloon", ["melon", "colour", "ice"], ""),               # 351-360
    ("Bubble storm", "round9", "bigbubble", ["bombs", "ghost", "icebomb"], ""),            # 361-370
    ("Clockwork", "square8", "timeblock", ["factory", "colour", "emptyball"], ""),         # 371-380
    ("Standing stones", "wide10", "stones", ["iron", "chain", "kitten"], ""),              # 381-390
    ("The last stand", "round10", "iron", ["ghost", "melon", "toxic", "bombs"], ""),      # 391-400
]

# Levels whose content the game's data decides: the mechanics they must hold.
FIXED = {
    97: ("score", ["iron"], "wide10", "Big pieces: a wide board for the long lines and 3x3 squares this level deals"),
    106: ("stones", ["brick"], "square9", "Stones keep their rows from clearing: build the lines that can"),
    116: ("brick", ["ice"], "square8", "Bricks break beside a cleared line"),
    150: ("bigbubble", ["kitten"], "square8", "A sky of big bubbles, every line pops one layer"),
    164: ("score", ["bombs"], "round10", "Points, with pieces dealt by score as in Classic"),
    171: ("cake", ["iron"], "square8", "Cakes take a bite for every line cleared beside them"),
    174: ("bigbubble", ["rocket"], "square8", "Rockets fly at the big bubbles you still need"),
    234: ("chocolate", ["cake"], "square8", "Chocolate grows over blocks when a move clears nothing"),
    316: ("chocolate", ["stones"], "cross9", "Chocolate among stones"),
    317: ("stones", ["chocolate"], "cross9", "Stone walls: lines through them never clear"),
    386: ("stones", ["iron"], "wide10", "Standing stones that never go"),
    392: ("stones", ["ghost"], "round10", "The last stand among stones that never go"),
}

ROLES = ["first", "rising", "rising", "rising", "rising", "rising", "rising", "rising", "peak", "breather"]


def load_tuning():
    if os.path.exists(TUNING):
        with open(TUNING) as f:
            return {int(k): v for k, v in json.load(f).items()}
    return {}


FINALE = 400


def role_of(n):
    return "finale" if n == FINALE else ROLES[(n - 1) % 10]


def place(r, grid, w, h, blocked, token, count):
    """Puts `count` tokens on free cells in mirror-image pairs (left and right halves)."""
    cells = [(x, y) for y in range(h) for x in range(w) if grid[y][x] == "." and (x, y) not in blocked]
    r.shuffle(cells)
    placed = 0
    for (x, y) in cells:
        if placed >= count:
            break
        mx = w - 1 - x
        if grid[y][x] != ".":
            continue
        grid[y][x] = token
        placed += 1
        if placed < count and mx != x and grid[y][mx] == "." and (mx, y) not in blocked:
            grid[y][mx] = token
            placed += 1
    return placed


def place_row(r, grid, w, h, blocked, token, count):
    """Puts `count` tokens in one row, in mirror-image pairs from the edges in."""
    rows = [y for y in range(1, h - 1)
            if sum(1 for x in range(w) if grid[y][x] == "." and (x, y) not in blocked) >= count]
    if not rows:
        return 0
    y = r.choice(rows)
    xs = [x for x in range(w) if grid[y][x] == "." and (x, y) not in blocked]
    xs.sort(key=lambda x: (min(x, w - 1 - x) != 1, r.random()))
    for x in xs[:count]:
        grid[y][x] = token
    return min(count, len(xs))


def open_full_lines(r, grid, w, h):
    """A row or column full at the start could never clear: one of its blocks is taken away."""
    for _ in range(4):
        lines = [[(x, y) for x in range(w)] for y in range(h)] + [[(x, y) for y in range(h)] for x in range(w)]
        full = [line for line in lines if all(grid[y][x] not in (".", ".F", ".U", ".W", ".A") and
                                              not grid[y][x].startswith(".") for x, y in line)]
        if not full:
            return
        for line in full:
            blocks = [(x, y) for x, y in line if grid[y][x] == "1"] or \
                     [(x, y) for x, y in line if grid[y][x] not in ("#", "x", "=", "3", "22", "28")]
            if blocks:
                x, y = r.choice(blocks)
                grid[y][x] = "."


def place_cake(r, grid, w, h, count, blocked):
    spots = [(x, y) for y in range(1, h - 2) for x in range(1, w - 2)
             if all(grid[y + dy][x + dx] == "." and (x + dx, y + dy) not in blocked for dx in (0, 1) for dy in (0, 1))]
    r.shuffle(spots)
    done = 0
    for (x, y) in spots:
        if done >= count:
            break
        if not all(grid[y + dy][x + dx] == "." for dx in (0, 1) for dy in (0, 1)):
            continue
        grid[y][x], grid[y][x + 1], grid[y + 1][x], grid[y + 1][x + 1] = "3", "=", "=", "="
        done += 1
    return done


def free_column(grid, w, h, x):
    return all(grid[y][x] == "." for y in range(h))


def place_travellers(r, grid, w, h, count, melon, spawning, keep):
    """Watermelons near the top with exits on the bottom row, or balloons near the bottom with exits on
    the top row, each in a column of free cells that later fixed content keeps out of (`keep`)."""
    cols = [x for x in range(1, w - 1) if free_column(grid, w, h, x) and not any((x, y) in keep for y in range(h))]
    r.shuffle(cols)
    cols = sorted(cols[:count])
    for x in cols:
        keep |= {(x, y) for y in range(h)}
        # Each rests on a block (or hangs under one), so that nothing moves before the first line.
        if melon:
            grid[1][x] = "22"
            grid[2][x] = "1"
            grid[h - 1][x] = ".F"
            if spawning:
                grid[0][x] = ".W"
        else:
            grid[h - 2][x] = "28"
            grid[h - 3][x] = "1"
            grid[0][x] = ".U"
            if spawning:
                grid[h - 1][x] = ".A"
    return len(cols)


def build(n, tuning):
    k = (n - 81) // 10
    pos = (n - 1) % 10
    title, board, main, others, shift = THEMES[k]
    note = None
    if n in FIXED:
        main, others, board, note = FIXED[n]
        others = list(others)
    own = tuning.get(n, {})
    ease = own.get("ease", 0)
    # A board of its own (`board` in tuning.json): fewer cells cut away, or a row more, where the theme's
    # board leaves too little room for what the level holds.
    board = own.get("board", board)
    r = random.Random(n * 7919)
    w, h, holes = BOARDS[board]
    grid = [["#" if (x, y) in holes else "." for x in range(w)] for y in range(h)]
    role = role_of(n)
    # Intensity 0 (first and breather) to 1 (peak); later themes start a little higher.
    step = {"first": 0.0, "breather": 0.1, "finale": 1.0}.get(role, pos / 8.0)
    late = (n - 81) / 320.0
    amount = max(2, round(3 + 5 * step + 2 * late - 0.7 * ease))
    heavy = 0 if role in ("first", "breather") else (1 if step < 0.6 else 2)
    # The second level is where a ten first mixes its mechanic with another: it meets the newcomer on the
    # board only, nothing arrives during play yet, so that a player learns it before it keeps coming.
    if pos == 1 and role == "rising" and n not in FIXED:
        heavy = 0
    if n in FIXED and role == "first":
        heavy = 1
    mix = []
    if role == "finale":
        # The last level meets every mechanic of its ten at the peak's share.
        mix = list(others)
    elif role == "rising" or role == "peak":
        mix = [others[(pos - 1) % len(others)]]
        if step >= 0.5 and len(others) > 1:
            mix.append(others[pos % len(others)])
    elif n in FIXED:
        mix = others[:1]
    if role == "breather" and main not in ("score",):
        mix = []
    # A mix of its own in tuning.json wins over the plan of the ten: `mix` names the mechanics the level meets
    # (some of its theme's), `heavy` how much of its own mechanic arrives during play (0 none, 1 some, 2 the
    # peak's share; the met mechanics arrive only when it is above 0). A level that was stripped to its own
    # mechanic gets its mix back this way, one mechanic at a time, each measured.
    if "mix" in own:
        mix = list(own["mix"])
    if "heavy" in own:
        heavy = own["heavy"]
    mechanics = [main] + [m for m in mix if m != main]
    quests, flags, tokens = {}, [], []
    for i, m in enumerate(mechanics):
        t, q, f = MECHANICS[m](r, amount if i == 0 else max(2, amount // 2), heavy if i == 0 else min(1, heavy))
        tokens += t
        for key, v in q.items():
            quests[key] = quests.get(key, 0) + v
        flags += [x for x in f if x not in flags]
    # Blocks quests on a score level are replaced by the score itself.
    if "CountQuestScore" in quests and len(quests) > 1:
        quests.pop("CountQuestBlock", None)
    if role == "breather" and main != "score":
        quests = {k2: max(1, v * 2 // 3) for k2, v in quests.items()}
    # Items a level does without (`drop` in tuning.json, cell tokens): a kiln that bakes more bricks than
    # the board has room for, say. Its quest must then be one the board can still give.
    tokens = [(tok, c) for tok, c in tokens if tok not in own.get("drop", ())]
    # Travelling fruit and balloons first, each in a column that nothing fixed will block later; stones
    # next, all in one row, so that no cell is shut in by a stone row and a stone column at once.
    keep = set()
    order = sorted(tokens, key=lambda t: 0 if t[0] in ("melon", "balloon") else 1 if t[0] == "x" else 2)
    placed_counts = {}
    for tok, count in order:
        if tok == "cake":
            made = place_cake(r, grid, w, h, count, keep)
            quests["CountQuestCakeCream"] = made
        elif tok in ("melon", "balloon"):
            made = place_travellers(r, grid, w, h, count, tok == "melon",
                                    any(f in flags for f in ("AutoSpawnWaterMelon", "AutoSpawnBalloon")), keep)
            key = "CountQuestWaterMelon" if tok == "melon" else "CountQuestBalloon"
            quests[key] = made
            if not made:
                flags = [f for f in flags if f not in ("AutoSpawnWaterMelon", "AutoSpawnBalloon")]
        elif tok == "x":
            placed_counts[tok] = place_row(r, grid, w, h, keep, tok, count)
        else:
            placed_counts[tok] = placed_counts.get(tok, 0) + place(r, grid, w, h, keep, tok, count)
    # Targets no bigger than the board holds, unless more arrive during play.
    ice_layers = sum(int(t.split("i")[1]) * c for t, c in placed_counts.items() if "i" in t and t[0] == "1")
    if "CountQuestIce" in quests and not any(f.startswith("AutoSpawnIceNormal") or f.startswith("AutoSpawnBoomIce")
                                              for f in flags):
        quests["CountQuestIce"] = min(quests["CountQuestIce"], ice_layers)
    # Targets of its own (`quests` in tuning.json: fewer bricks to break, fewer fruit to bring down) win over
    # the plan's, for quests the level has; a target stays within what the board and its arrivals can give.
    for key, v in own.get("quests", {}).items():
        if key in quests:
            quests[key] = min(quests[key], v)
    quests = {k2: v for k2, v in quests.items() if v > 0}
    # Keep to four quests: the score quest goes first, then the smallest.
    while len(quests) > 4:
        drop = "CountQuestScore" if "CountQuestScore" in quests else min(quests, key=quests.get)
        if role == "finale" and "CountQuestBlock" in quests:
            drop = "CountQuestBlock"  # the finale's quests are its mechanics, not plain blocks
        del quests[drop]
    # Starting blocks: the busier the level, the more of them; rows of two or three make lines nearer.
    clutter = max(0, round(2 + 10 * step + 4 * late - 3 * ease)) if role not in ("first", "breather") else 2
    place(r, grid, w, h, set(), "1", clutter)
    open_full_lines(r, grid, w, h)
    # Bubbles that float beside the board need a narrow, tall enough board and a kitten quest.
    if "CountQuest" in quests and w <= 8 and h >= 6 and role in ("peak", "finale"):
        flags.append("AutoSpawnBubble")
        if main == "kitten":
            flags.append("AutoSpawnPositionBubble")
    if shift and role != "first":
        flags.append("IsBlockDown" if shift == "down" else "IsBlockUp")
    # Limits: moves for most, a clock for every fourth theme's even levels; the breather gets plenty.
    load = sum(quests.values()) if "CountQuestScore" not in quests else quests["CountQuestScore"] // 12
    base = 26 + 2.2 * load + 6 * len(quests)
    moves = round(base * (1.6 if role == "first" else 1.5 if role == "breather" else 1.25 - 0.25 * step)
                  + 8 * ease)
    moves = max(15, min(120, moves))
    # A measured move limit, where rebalance.py has set one, wins over the formula.
    moves = tuning.get(n, {}).get("moves", moves)
    seconds = 0
    if k % 4 == 2 and pos % 2 == 1 and role != "first":
        # A clock fitted to the drops of measured wins at a person's pace (`seconds`) wins over the formula.
        seconds, moves = own.get("seconds", max(60, min(600, moves * 5))), 0
    rows = [" ".join(c for c in row) for row in grid]
    name = note or "%s: %s" % (title, ", ".join(mechanics))
    return rows, quests, flags, moves, seconds, name, role


def register(level_fn):
    """Registers levels 81-400 with make_levels.py's `level` function; returns their descriptions."""
    tuning = load_tuning()
    described = {}
    for n in range(81, 401):
        rows, quests, flags, moves, seconds, name, role = build(n, tuning)
        level_fn(n, rows, quests, flags, moves=moves, seconds=seconds)
        described[n] = (name, role)
    return described
