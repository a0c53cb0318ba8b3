"""Level files for tools: read a level, draw it as rows of cell tokens, build one from rows, and write it in
the shipped form (fields in the game's order, defaults left out, one tile per line), the same text the
game's own FormatLevel writes.

Cell tokens, as the rows are written (row 0 first, cells left to right, separated by spaces):
    .   free cell            #   hole (49)           x   stone (5)          =   cake part (not the main cell)
    N   content code N (1 block, 2 kitten bubble, 3 cake main cell, 10 iron box, ...)
  followed by any of
    lN  iron box level       iN  normal ice          cN  chocolate          bN  big bubble
    k   chain                s   spreading ice       F   fruit exit         U   balloon exit
    W   watermelons appear   A   balloons appear     h   hint mark
  e.g. "10l3", "1i2", ".b1", "1k", ".F", "22", "3 =" (a cake's top row).
"""
import json

LEVEL_FIELDS = [
    "ListTile", "CountX", "CountY", "CountQuest", "CountQuestBlock", "CountQuestGosh", "CountQuestIronBox",
    "CountQuestIce", "CountQuestScore", "CountQuestBoomSp1", "CountQuestBoomSp2", "CountQuestBubbleBig",
    "CountQuestCakeCream", "CountQuestRocket", "CountQuestWaterMelon", "CountQuestChainIron", "CountQuestBrick",
    "CountQuestBalloon", "CountQuestBoxRed", "CountQuestBoxYellow", "CountQuestBoxBlue", "IsIceSpread",
    "IsSpawnChocolate", "IsSpawnChocolateLevel1", "IsHaveBlockTime", "IsHaveBlockTime15", "IsHaveBlockTime20",
    "AutoSpawnBubble", "AutoSpawnPositionBubble", "AutoSpawnBubbleInBlockLv1", "AutoSpawnBubbleInBlockLv2",
    "AutoSpawnBoomSp1", "AutoSpawnBoomSp2", "AutoSpawnBoxIron1", "AutoSpawnBoxIron2", "AutoSpawnBoxIron3",
    "AutoSpawnBoxIron4", "AutoSpawnBoxIron5", "AutoSpawnBoxRandom", "AutoSpawnBoxCotton", "AutoSpawnGosh",
    "AutoSpawnIceNormalLv1", "AutoSpawnIceNormalLv2", "AutoSpawnBubbleBig", "AutoSpawnBubbleBigLevel2",
    "AutoSpawnRocket", "AutoSpawnThreeRocket", "AutoSpawnWaterMelon", "AutoSpawnChainIron", "AutoSpawnBalloon",
    "AutoSpawnBoxColor", "AutoSpawnBoomIce", "AutoSpawnBoomIce15", "AutoSpawnBoomIce20", "AutoSpawnEmptyBall",
    "AutoSpawnBrickLv1", "AutoSpawnBrickLv2", "AutoSpawnBombToxic10", "AutoSpawnBombToxic15",
    "AutoSpawnRocketToxic5", "AutoSpawnRocketToxic7", "MaxTimePlay", "MaxMovePlay", "LstTutorialPlays",
    "LstTutorial", "TutorialModuleBooster", "IsBlockDown", "IsBlockUp",
]
TILE_FIELDS = [
    ("TypeId", 0), ("LevelIceNormal", 0), ("LevelChocolate", 0), ("LevelBoxIron", 0), ("LevelBubbleBig", 0),
    ("LevelChainIron", 0), ("LevelIceSpread", 0), ("IdCake", -1), ("DestroyItemFall", 0), ("DestroyItemFly", 0),
    ("BlockSpawnWaterMelon", 0), ("BlockSpawnBalloon", 0), ("IsHint", False),
]
PLAY_FIELDS = [("startBlock", None), ("startBlockMovePos", 0), ("endBlockMovePosX", 0), ("andBlockMovePosY", 0)]
BOOSTER_FIELDS = [("IsTutorialBoosterNinja", False), ("IsTutorialBoosterTnt", False),
                  ("IsTutorialBoosterSwitch", False), ("endBlockMovePosX", 0), ("andBlockMovePosY", 0)]


def dump(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def tile(t):
    """A tile with its fields in order and the defaults left out."""
    return {k: t[k] for k, d in TILE_FIELDS if k in t and t[k] != d}


def step(s, fields):
    out = {}
    for k, d in fields:
        if k not in s:
            continue
        v = s[k]
        if k == "ListTile":
            out[k] = [tile(t) for t in v]
        elif d is None or v != d:
            out[k] = v
    return out


def format_level(level):
    out = []
    for key in LEVEL_FIELDS:
        if key not in level:
            continue
        v = level[key]
        if key == "ListTile":
            v = [tile(t) for t in v]
        elif key == "LstTutorialPlays":
            v = [step(s, PLAY_FIELDS) for s in v]
        elif key == "LstTutorial":
            v = [step(s, [("ListTile", None)] + PLAY_FIELDS) for s in v]
        elif key == "TutorialModuleBooster":
            v = step(v, BOOSTER_FIELDS)
            if not v:
                continue
        elif key not in ("CountX", "CountY") and (v is False or v == 0 or v == []):
            continue
        out.append((key, v))
    text = "{\n"
    for i, (key, v) in enumerate(out):
        text += ("  " if i == 0 else ",\n  ") + dump(key) + ": "
        if isinstance(v, list) and v:
            text += "[\n" + ",\n".join("    " + dump(e) for e in v) + "\n  ]"
        else:
            text += dump(v)
    return text + "\n}\n"


def token(t):
    code = t.get("TypeId", 0)
    s = {0: ".", 49: "#", 5: "x"}.get(code, str(code))
    if t.get("IdCake", -1) != -1 and code == 0:
        s = "="
    for key, mark in (("LevelBoxIron", "l"), ("LevelIceNormal", "i"), ("LevelChocolate", "c"),
                      ("LevelBubbleBig", "b")):
        if t.get(key, 0):
            s += mark + str(t[key])
    for key, mark in (("LevelChainIron", "k"), ("LevelIceSpread", "s"), ("DestroyItemFall", "F"),
                      ("DestroyItemFly", "U"), ("BlockSpawnWaterMelon", "W"), ("BlockSpawnBalloon", "A")):
        if t.get(key, 0):
            s += mark
    if t.get("IsHint"):
        s += "h"
    return s


def rows_of(level):
    w, h, tiles = level["CountX"], level["CountY"], level["ListTile"]
    return [" ".join("%-5s" % token(tiles[x * h + y]) for x in range(w)).rstrip() for y in range(h)]


def parse_token(tok):
    t = {}
    i = 0
    head = tok[0]
    if head == ".":
        i = 1
    elif head == "#":
        t["TypeId"] = 49
        i = 1
    elif head == "x":
        t["TypeId"] = 5
        i = 1
    elif head == "=":
        t["IdCake"] = "part"
        i = 1
    else:
        while i < len(tok) and tok[i].isdigit():
            i += 1
        if i == 0:
            raise ValueError("bad cell token %r" % tok)
        t["TypeId"] = int(tok[:i])
    numbered = {"l": "LevelBoxIron", "i": "LevelIceNormal", "c": "LevelChocolate", "b": "LevelBubbleBig"}
    flags = {"k": "LevelChainIron", "s": "LevelIceSpread", "F": "DestroyItemFall", "U": "DestroyItemFly",
             "W": "BlockSpawnWaterMelon", "A": "BlockSpawnBalloon"}
    while i < len(tok):
        ch = tok[i]
        i += 1
        if ch in numbered:
            j = i
            while j < len(tok) and tok[j].isdigit():
                j += 1
            t[numbered[ch]] = int(tok[i:j])
            i = j
        elif ch in flags:
            t[flags[ch]] = 1
        elif ch == "h":
            t["IsHint"] = True
        else:
            raise ValueError("bad mark %r in cell token %r" % (ch, tok))
    return t


def tiles_of(rows):
    """The ListTile and board size of rows of tokens."""
    grid = [r.split() for r in rows]
    h, w = len(grid), len(grid[0])
    for y, r in enumerate(grid):
        if len(r) != w:
            raise ValueError("row %d has %d cells, row 0 has %d" % (y, len(r), w))
    cells = {(x, y): parse_token(grid[y][x]) for x in range(w) for y in range(h)}
    for (x, y), t in cells.items():
        if t.get("TypeId") == 3:
            t["IdCake"] = x * h + y
            for p in ((x + 1, y), (x, y + 1), (x + 1, y + 1)):
                if p not in cells or cells[p].get("IdCake") != "part":
                    raise ValueError("cake at (%d, %d) needs '=' at %s" % (x, y, p))
                cells[p]["IdCake"] = x * h + y
    for p, t in cells.items():
        if t.get("IdCake") == "part":
            raise ValueError("cake part at %s without a cake main cell up and left of it" % (p,))
    return [cells[(x, y)] for x in range(w) for y in range(h)], w, h
