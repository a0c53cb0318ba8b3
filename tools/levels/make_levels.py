#!/usr/bin/env python3
"""Writes the Challenge levels drawn below into assets/levels, and prints any level as rows of cells.

    tools/levels/make_levels.py            write every level defined here (41-80 drawn below, 81-400 from
                                           pack.py and tuning.json)
    tools/levels/make_levels.py 53 54      write only these
    tools/levels/make_levels.py --show 12  print a shipped level as rows (any number, 0 included)

The written JSON files are what the game ships and what gets hand-tuned afterwards; write a level again
only when its drawing here has changed. The Classic entry, level_000.json, is never written. Cell tokens
are explained in levelfile.py. After writing, run `blockwise --check-levels` and play the level.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelfile  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "assets", "levels")

# Shape ids of assets/data/shapes.json used by the lessons.
SINGLE, LINE2H, LINE2V, LINE3H, LINE3V, LINE4H, SQUARE2 = 0, 1, 2, 3, 4, 5, 29

LEVELS = {}


def level(n, rows, quests, flags=(), moves=0, seconds=0, lesson=None, booster=None):
    """Registers level n. quests: MapInfor quest fields and targets; flags: names of MapInfor flags set;
    lesson: play steps as (tray, hand slot, x, y); booster: a TutorialModuleBooster record."""
    tiles, w, h = levelfile.tiles_of(rows)
    m = {"ListTile": tiles, "CountX": w, "CountY": h}
    m.update(quests)
    for f in flags:
        if f not in levelfile.LEVEL_FIELDS:
            raise ValueError("level %d: unknown flag %s" % (n, f))
        m[f] = True
    if seconds:
        m["MaxTimePlay"] = seconds
    if moves:
        m["MaxMovePlay"] = moves
    if lesson:
        m["LstTutorialPlays"] = [{"startBlock": list(tray), "startBlockMovePos": slot, "endBlockMovePosX": x,
                                  "andBlockMovePosY": y} for tray, slot, x, y in lesson]
    if booster:
        m["TutorialModuleBooster"] = booster
    for k in quests:
        if k not in levelfile.LEVEL_FIELDS or not k.startswith("CountQuest"):
            raise ValueError("level %d: %s is not a quest" % (n, k))
    if n in LEVELS or n < 1:
        raise ValueError("level %d defined twice or not a Challenge level" % n)
    LEVELS[n] = m


# ---- 41-45: iron boxes that keep arriving, heavier every time, and rockets to crack them ------------------

level(41, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    10l2 .    .    10l2 .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    10l2 .    .    10l2 .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestIronBox": 5}, ["AutoSpawnBoxIron2"], moves=55)

level(42, [
    ".    .    .    .    .    .    .    .",
    ".    10l1 .    .    .    .    10l1 .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    10l3 10l3 .    .    .",
    ".    .    .    10l3 10l3 .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    10l1 .    .    .    .    10l1 .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestIronBox": 8}, ["AutoSpawnBoxIron3"], seconds=255)

level(43, [
    "#    #    .    .    .    .    .    #    #",
    "#    .    .    .    .    .    .    .    #",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    .    1    .    .    .    .",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .",
    "#    .    .    .    .    .    .    .    #",
    "#    #    .    .    .    .    .    #    #",
], {"CountQuestScore": 250}, moves=40)

level(44, [
    ".    .    .    .    .    .    .    .",
    ".    19   .    .    .    .    19   .",
    ".    .    10l4 .    .    10l2 .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    10l2 .    .    10l3 .    .",
    ".    19   .    .    .    .    19   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestIronBox": 4, "CountQuestRocket": 4}, ["AutoSpawnBoxIron4", "AutoSpawnRocket"], moves=50)

level(45, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    10l3 .    .    .    .    10l3 .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    10l3 .    .    .    .    10l3 .",
    ".    .    .    .    .    .    .    .",
    "1    1    12   1    .    .    .    1",
], {"CountQuestIronBox": 5, "CountQuestRocket": 6}, ["AutoSpawnBoxIron5", "AutoSpawnThreeRocket"],
    moves=50, lesson=[((LINE3H, SQUARE2, SINGLE), 1, 5, 7)])

# ---- 46-50: more kittens: double bubbles that appear, bubbles floating still, cotton crates -----------------

level(46, [
    ".    .    .    .    .    .    .",
    ".    7    .    .    .    2    .",
    ".    .    .    1    .    .    .",
    ".    .    .    #    .    .    .",
    ".    .    .    #    .    .    .",
    ".    .    .    1    .    .    .",
    ".    2    .    .    .    7    .",
    ".    .    .    .    .    .    .",
], {"CountQuest": 5}, ["AutoSpawnBubbleInBlockLv2"], moves=55)

level(47, [
    "#    .    .    .    .    .    #",
    ".    .    .    .    .    .    .",
    ".    .    2    .    2    .    .",
    ".    .    .    .    .    .    .",
    ".    .    .    1    .    .    .",
    ".    .    .    .    .    .    .",
    ".    .    2    .    2    .    .",
    ".    .    .    .    .    .    .",
    "#    .    .    .    .    .    #",
], {"CountQuest": 10}, ["AutoSpawnBubble"], moves=64)

level(48, [
    ".    .    .    .    .    .    .    .",
    ".    14   .    .    .    .    14   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    2    2    .    .    .",
    ".    .    .    2    2    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    14   .    .    .    .    14   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuest": 6, "CountQuestBlock": 20}, ["AutoSpawnBoxCotton"], moves=45)

level(49, [
    ".    .    .    .    .    .    .    .",
    ".    2i1  .    .    .    .    2i1  .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    7i1  7i1  .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    2i1  .    .    .    .    2i1  .",
    ".    .    .    .    .    .    .    .",
], {"CountQuest": 6, "CountQuestIce": 6}, ["AutoSpawnBubbleInBlockLv1", "AutoSpawnIceNormalLv1"], moves=45)

level(50, [
    "#    #    .    .    .    .    .    .    #    #",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    2    .    .    .    .    2    .    .",
    ".    .    .    .    #    #    .    .    .    .",
    ".    4    .    #    9    .    #    .    4    .",
    ".    .    .    #    .    9    #    .    .    .",
    ".    .    .    .    #    #    .    .    .    .",
    ".    .    2    .    .    .    .    2    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    "#    #    .    .    .    .    .    .    #    #",
], {"CountQuest": 4, "CountQuestGosh": 1}, ["AutoSpawnBubbleInBlockLv1"], moves=96)

# ---- 51-55: ice that forms by itself, ice bombs on short and long fuses -------------------------------------

level(51, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    1i1  .    .    1i1  .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    1i1  .    .    1i1  .    .",
    ".    .    .    .    .    .    .    .",
    "1    .    .    .    .    .    .    1",
], {"CountQuestIce": 6}, ["AutoSpawnIceNormalLv1"], moves=50)

level(52, [
    "#    .    .    .    .    .    .    #",
    ".    .    1i1  .    .    1i1  .    .",
    ".    .    .    .    .    .    .    .",
    ".    1i1  .    .    .    .    1i1  .",
    ".    1i1  .    .    .    .    1i1  .",
    ".    .    .    .    .    .    .    .",
    ".    .    1i1  .    .    1i1  .    .",
    "#    .    .    .    .    .    .    #",
], {"CountQuestIce": 6}, ["AutoSpawnIceNormalLv2"], seconds=85)

level(53, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    1i1  .    .    1i1  .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    1i1  .    .    1i1  .    .",
    "1    1    1    1    1    .    .    .",
    "1    11   1    .    .    .    1    1",
], {"CountQuestBlock": 36, "CountQuestIce": 4}, ["AutoSpawnBoomIce"], moves=40,
    lesson=[((LINE3H, LINE2V, SINGLE), 1, 4, 7)])

level(54, [
    ".    .    .    .    .    .    .    .",
    ".    1s   1s   .    .    .    .    .",
    ".    1s   .    .    1i1  11   .    .",
    ".    .    1i1  .    .    .    .    .",
    ".    .    .    .    .    1i1  .    .",
    ".    .    11   1i1  .    .    1s   .",
    ".    .    .    .    .    1s   1s   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestBlock": 30, "CountQuestIce": 4}, ["IsIceSpread", "AutoSpawnBoomIce20"], moves=45)

level(55, [
    ".    .    .    #    #    .    .    .",
    ".    10l2 .    .    .    .    10l2 .",
    ".    .    .    .    .    .    .    .",
    "#    .    .    1c1  .    .    .    #",
    "#    .    .    .    .    1c1  .    #",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    #    #    .    .    .",
], {"CountQuestBlock": 12, "CountQuestIronBox": 2},
    ["IsSpawnChocolate", "IsSpawnChocolateLevel1", "AutoSpawnBoxIron1"], moves=60)

# ---- 56-60: bricks that appear, clocks on short and long fuses ----------------------------------------------

level(56, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    20   .    .    20   .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    20   .    .",
    ".    .    .    20   .    .    .    .",
    "1    1    .    .    .    1    1    1",
], {"CountQuestBrick": 6}, ["AutoSpawnBrickLv1"], moves=45,
    lesson=[((LINE3H, SQUARE2, SINGLE), 1, 3, 7)])

level(57, [
    "#    .    .    .    .    .    .    #",
    ".    .    .    .    .    .    .    .",
    ".    24   .    .    .    .    20   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    20   .    .    .    .    24   .",
    ".    .    .    .    .    .    .    .",
    "#    .    .    .    .    .    .    #",
], {"CountQuestBrick": 5, "CountQuestBlock": 20}, ["AutoSpawnBrickLv2"], moves=34)

level(58, [
    "#    .    .    .    .    .    #",
    ".    .    .    .    .    .    .",
    ".    .    .    .    .    .    .",
    ".    .    .    6    .    .    .",
    ".    .    .    .    .    .    .",
    "1    1    .    .    .    1    1",
    "#    1    1    .    1    1    #",
], {"CountQuestBlock": 36}, ["IsHaveBlockTime"], moves=12)

level(59, [
    ".    .    .    .    .    .    .    .",
    ".    21   20   .    .    .    .    .",
    ".    1    1    .    .    .    .    .",
    ".    .    .    .    6    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    1    1    .",
    ".    .    .    .    .    20   21   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestBrick": 5, "CountQuestBlock": 24}, ["IsHaveBlockTime20"], moves=18)

level(60, [
    "#    .W   .    .    .    .    .    .    #",
    ".    .    .    20   .    20   .    .    .",
    ".    22   .    .    .    .    .    22   .",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .",
    ".    .    .    3    =    .    .    .    .",
    ".    .    .    =    =    .    .    .    .",
    "#    .F   .    .    .    .    .    .F   #",
], {"CountQuestWaterMelon": 2, "CountQuestCakeCream": 1, "CountQuestBrick": 2}, ["AutoSpawnWaterMelon"],
    moves=65)

# ---- 61-65: toxic bombs and rockets, chains and a festival of bombs ------------------------------------------

level(61, [
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    1    .    .    1    .    .",
    "1    1    1    .    .    1    1    1",
    "1    25   1    1    .    .    .    1",
], {"CountQuestBlock": 48}, ["AutoSpawnBombToxic10"], moves=32,
    lesson=[((LINE3H, SQUARE2, SINGLE), 1, 5, 7)])

level(62, [
    ".    .    .    .    .    .    .    .",
    ".    10l1 .    .    .    .    10l1 .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    26   .    .    .    .",
    ".    .    .    .    26   .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    10l1 .    .    .    .    10l1 .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestBlock": 40, "CountQuestIronBox": 4}, ["AutoSpawnRocketToxic5"], moves=45)

level(63, [
    ".    .    #    .    .    #    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    23   .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    23   .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    #    .    .    #    .    .",
], {"CountQuestScore": 250}, seconds=155)

level(64, [
    ".    .    .    .    .    .    .    .",
    ".    1k   .    .    .    25   .    .",
    ".    .    17   .    .    .    .    .",
    ".    .    .    1k   .    .    .    .",
    ".    .    .    .    1k   .    .    .",
    ".    .    .    .    .    17   .    .",
    ".    .    26   .    .    .    1k   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestChainIron": 5, "CountQuestBoomSp2": 3},
    ["AutoSpawnChainIron", "AutoSpawnBoomSp2", "AutoSpawnBombToxic15", "AutoSpawnRocketToxic7"], moves=50)

level(65, [
    "#    .    .    .    .    .    .    #",
    ".    15   .    .    .    .    17   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    1    1    .    .    .",
    ".    .    .    1    1    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    17   .    .    .    .    15   .",
    "#    .    .    .    .    .    .    #",
], {"CountQuestBoomSp1": 4, "CountQuestBoomSp2": 4}, ["AutoSpawnBoomSp1", "AutoSpawnBoomSp2"], moves=40)

# ---- 66-70: thick big bubbles, balloons and fruit together, a breather, colour boxes that keep coming -------

level(66, [
    ".    .    .    .    .    .    .    .",
    ".    .b2  .    .    .    .    .b2  .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    1b2  1b2  .    .    .",
    ".    .    .    1b2  1b2  .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .b2  .    .    .    .    .b2  .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestBubbleBig": 8}, ["AutoSpawnBubbleBigLevel2"], moves=50)

level(67, [
    "#    .U   .    .    .    .    .U   #",
    ".    .    .    .b1  .b1  .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    1    .    .    .    .    1    .",
    ".    28   .    .b1  .b1  .    28   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    "#    .A   .    .    .    .    .A   #",
], {"CountQuestBalloon": 2, "CountQuestBubbleBig": 4}, ["AutoSpawnBalloon", "AutoSpawnBubbleBig"], moves=55)

level(68, [
    ".U   .    .    .    .    .    .    .W",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    22",
    ".    .    .    .    .    .    .    1",
    "1    .    .    .    .    .    .    1",
    "28   .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".A   .    .    .    .    .    .    .F",
], {"CountQuestWaterMelon": 2, "CountQuestBalloon": 2}, ["AutoSpawnWaterMelon", "AutoSpawnBalloon"], moves=102)

level(69, [
    ".    #    #    .    .    #    #    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    "#    .    .    .    .    .    .    #",
    "#    #    .    .    .    .    #    #",
    "#    #    #    .    .    #    #    #",
], {"CountQuestBlock": 30}, seconds=80)

level(70, [
    ".    .    .    .    .    .    .    .",
    "#    29   .    .    .    .    30   #",
    "#    #    .    .    .    .    #    #",
    "#    #    .    31   29   .    #    #",
    "#    #    .    30   31   .    #    #",
    "#    #    .    .    .    .    #    #",
    "#    31   .    .    .    .    29   #",
    "1    1    .    .    .    .    1    1",
], {"CountQuestBoxRed": 3, "CountQuestBoxYellow": 3, "CountQuestBoxBlue": 3}, ["AutoSpawnBoxColor"], moves=50)

# ---- 71-75: shifting boards with fruit and balloons, ghosts among floating kittens, chains, a breather -----

level(71, [
    ".    .W   .    .    .    .    .W   .",
    ".    .    .    .    .    .    .    .",
    ".    22   .    .    .    .    22   .",
    ".    1    .    .    .    .    1    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .F   .    .    .    .    .F   .",
], {"CountQuestWaterMelon": 3, "CountQuestBlock": 16}, ["AutoSpawnWaterMelon", "IsBlockDown"], moves=50)

level(72, [
    ".    .U   .    .    .    .    .U   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    1    .    .    .    .    1    .",
    ".    28   .    .    .    .    28   .",
    ".    .    .    .    .    .    .    .",
    ".    .A   .    .    .    .    .A   .",
], {"CountQuestBalloon": 2, "CountQuestBlock": 16}, ["AutoSpawnBalloon", "IsBlockUp"], moves=55)

level(73, [
    "#    .    .    .    .    .    .    #",
    ".    .    .    .    .    .    .    .",
    ".    .    4    .    .    4    .    .",
    ".    .    .    2    2    .    .    .",
    ".    .    .    2    2    .    .    .",
    ".    .    4    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    "#    .    .    .    .    .    .    #",
], {"CountQuest": 8, "CountQuestGosh": 3}, ["AutoSpawnBubble", "AutoSpawnPositionBubble", "AutoSpawnGosh"],
    moves=60)

level(74, [
    ".    .    .    .    .    .    .    .",
    ".    1k   .    .    .    .    1k   .",
    ".    .    1k   .    .    1k   .    .",
    ".    .    .    12   .    .    .    .",
    ".    .    .    .    12   .    .    .",
    ".    .    1k   .    .    1k   .    .",
    ".    1k   .    .    .    .    1k   .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestChainIron": 8}, ["AutoSpawnChainIron", "AutoSpawnThreeRocket"], moves=50)

level(75, [
    ".    .    .    .    #    #    .    .    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    "#    .    .    .    .    .    .    .    .    #",
    "#    .    .    .    .    .    .    .    .    #",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .    .    .",
    ".    .    .    .    #    #    .    .    .    .",
], {"CountQuestScore": 250}, moves=50)

# ---- 76-80: surprise boxes, toxic clocks, a sweet shop, the kitten rescue and the finale -------------------

level(76, [
    ".    .    .    .    .    .    .    .",
    ".    8    .    .    .    .    14   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    10l3 10l3 .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    14   .    .    .    .    8    .",
    ".    .    .    .    .    .    .    .",
], {"CountQuestIronBox": 5, "CountQuestBlock": 24}, ["AutoSpawnBoxRandom", "AutoSpawnBoxCotton", "AutoSpawnBoxIron3"],
    moves=60)

level(77, [
    ".    .    .    .    .    .    .    .",
    ".    1s   .    .    .    .    .    .",
    ".    1s   .    .    6    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    25   .    .    .    .",
    "1    1    .    .    .    .    1s   .",
    "1    1    1    .    .    1    1s   1",
], {"CountQuestBlock": 50}, ["IsIceSpread", "IsHaveBlockTime15", "AutoSpawnBombToxic10", "AutoSpawnRocketToxic5"],
    moves=21)

level(78, [
    ".    .    .    .    .    .    .    .",
    ".    20   .    .    .    .    20   .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    3    =    .    .    .",
    ".    .    .    =    =    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    .    .    .    .    .",
    "21   1c1  .    .    .    .    .    .",
], {"CountQuestCakeCream": 1, "CountQuestBrick": 3}, ["IsSpawnChocolate"], moves=34)

level(79, [
    ".    .    .    .    .    .    .    .",
    ".    7i1  .    .    .    .    7i1  .",
    ".    .    .    .    .    .    .    .",
    ".    .    .    9    .    .    .    .",
    ".    .    .    .    4    .    .    .",
    ".    .    .    .    .    .    .    .",
    ".    7    .    .    .    .    7    .",
    ".    .    .    .    .    .    .    .",
], {"CountQuest": 10, "CountQuestGosh": 2},
    ["AutoSpawnBubble", "AutoSpawnPositionBubble", "AutoSpawnBubbleInBlockLv1", "AutoSpawnGosh"], moves=65)

level(80, [
    "#    #    .    .    .    .    .    .    #    #",
    "#    .    .    10l2 .    .    10l2 .    .    #",
    ".    .    1i2  .    .    .    .    1i2  .    .",
    ".    13   .    .    1k   1k   .    .    13   .",
    ".    .    .    15   .    .    17   .    .    .",
    ".    .    .    17   .    .    15   .    .    .",
    ".    .    .    .    1k   1k   .    .    .    .",
    ".    .    1i2  .    .    .    .    1i2  .    .",
    "#    .    .    10l2 .    .    10l2 .    .    #",
    "#    #    .    .    .    .    .    .    #    #",
], {"CountQuestIronBox": 8, "CountQuestIce": 4, "CountQuestChainIron": 4, "CountQuestBoomSp1": 2},
    ["AutoSpawnRocket"], moves=93)


# ---- 81-400: the themed pack, built in pack.py ---------------------------------------------------------

import pack  # noqa: E402

PACK = pack.register(level)


def write(n):
    if n == 0:
        raise SystemExit("level_000.json is the Classic entry; edit it by hand")
    path = os.path.join(LEVELS_DIR, "level_%03d.json" % n)
    with open(path, "w") as f:
        f.write(levelfile.format_level(LEVELS[n]))
    print("wrote", os.path.relpath(path, ROOT))


def main(argv):
    if argv[:1] == ["--show"]:
        for a in argv[1:]:
            path = os.path.join(LEVELS_DIR, "level_%03d.json" % int(a))
            m = json.load(open(path))
            print("level %s, %d x %d" % (a, m["CountX"], m["CountY"]))
            for r in levelfile.rows_of(m):
                print("  " + r)
            rest = {k: v for k, v in m.items() if k not in ("ListTile", "CountX", "CountY", "LstTutorial")}
            print("  " + json.dumps(rest))
        return
    wanted = [int(a) for a in argv] or sorted(LEVELS)
    for n in wanted:
        if n not in LEVELS:
            raise SystemExit("level %d is not drawn here" % n)
        write(n)


if __name__ == "__main__":
    main(sys.argv[1:])
