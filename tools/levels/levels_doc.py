#!/usr/bin/env python3
"""Writes docs/levels.md: the curve, how to measure it again, the win rates per twenty levels and the table
of every level with what it holds, from the level files and the level bot's JSON.

    tools/levels/levels_doc.py out.json [more.json ...]

Later files win where they measure the same level, as for chart.py.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chart  # noqa: E402
import curve  # noqa: E402
import pack  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "assets", "levels")

QUEST_NAMES = {
    "CountQuest": "kittens", "CountQuestBlock": "blocks", "CountQuestGosh": "ghosts",
    "CountQuestIronBox": "iron boxes", "CountQuestIce": "ice", "CountQuestScore": "points",
    "CountQuestBoomSp1": "cross bombs", "CountQuestBoomSp2": "area bombs", "CountQuestBubbleBig": "big bubbles",
    "CountQuestCakeCream": "cakes", "CountQuestRocket": "rockets", "CountQuestWaterMelon": "watermelons",
    "CountQuestChainIron": "chains", "CountQuestBrick": "bricks", "CountQuestBalloon": "balloons",
    "CountQuestBoxRed": "red boxes", "CountQuestBoxYellow": "yellow boxes", "CountQuestBoxBlue": "blue boxes",
}
CODE_NAMES = {
    2: "kitten", 3: "cake", 4: "ghost", 5: "stone", 6: "time block", 7: "double kitten", 8: "random box",
    9: "kitten house", 10: "iron box", 11: "ice bomb", 12: "triple rocket", 13: "box machine", 14: "cotton crate",
    15: "cross bomb", 16: "renewing cross bomb", 17: "area bomb", 18: "renewing area bomb", 19: "rocket",
    20: "brick", 21: "kiln", 22: "watermelon", 23: "empty ball", 24: "two-hit brick", 25: "toxic bomb",
    26: "toxic rocket", 28: "balloon", 29: "red box", 30: "yellow box", 31: "blue box", 49: "hole",
}
LAYER_NAMES = [("LevelIceNormal", "ice"), ("LevelChocolate", "chocolate"), ("LevelBubbleBig", "big bubble"),
               ("LevelChainIron", "chain"), ("LevelIceSpread", "spreading ice")]


def summary_of(n):
    m = json.load(open(os.path.join(LEVELS_DIR, "level_%03d.json" % n)))
    quests = ", ".join("%d %s" % (v, QUEST_NAMES[k]) for k, v in m.items() if k in QUEST_NAMES and v)
    codes = set()
    for t in m.get("ListTile", []):
        c = t.get("TypeId", 0)
        if t.get("IdCake", -1) != -1:
            c = 3
        if c in CODE_NAMES:
            codes.add(CODE_NAMES[c])
        for key, name in LAYER_NAMES:
            if t.get(key, 0):
                codes.add(name)
    flags = [k for k, v in m.items() if v is True]
    spawns = [f.replace("AutoSpawn", "").replace("IsSpawn", "").replace("IsHave", "") for f in flags]
    limit = ("%d moves" % m["MaxMovePlay"]) if m.get("MaxMovePlay") else ("%d s" % m["MaxTimePlay"]) \
        if m.get("MaxTimePlay") else "-"
    return "%dx%d" % (m["CountX"], m["CountY"]), quests, ", ".join(sorted(codes)) or "-", \
        ", ".join(spawns) or "-", limit


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    levels, games = chart.merged(argv)
    ns = sorted(levels)
    seeds = max(levels[n]["games"] for n in ns)
    out = []
    w = out.append
    w("# Levels and their difficulty")
    w("")
    w("Blockwise ships %d Challenge levels. 1-80 are drawn by hand (41-80 as rows of cells in" % len(ns))
    w("`tools/levels/make_levels.py`, 1-40 as JSON); 81-400 are thirty-two themes of ten levels built by")
    w("`tools/levels/pack.py` from each theme's mechanics and one tuning number per level")
    w("(`tools/levels/tuning.json`). Every ten follow one plan: the first level brings the theme's new")
    w("mechanic in gently, the next eight mix it with older ones and tighten, the ninth is the peak and the")
    w("tenth a breather. Every content code, layer, hazard and spawn flag of 1-80 comes back in 81-400")
    w("(a test checks it).")
    w("")
    w("![target band and measured win rate per level](levels-difficulty.png)")
    w("")
    w("## The curve")
    w("")
    w("The target is the win rate of the level bot (`bw_levelbot`, the searching policy) that a level should")
    w("measure; it is written in `tools/levels/curve.py`. Levels 1-10 teach and sit at 0.95. From there every")
    w("ten climbs from its first level to its ninth and drops back on its tenth (for 41-80, on the levels")
    w("drawn as breathers: 43, 48, 63, 69, 75); 11-40 climb only a little. The easy end sinks from 0.95 to")
    w("0.85 over the pack and the peak from 0.70 to 0.40. A level is in its band when its measured rate is")
    w("within %.2f of the target, it was won at least once, and, past level 100, a level that is neither a" %
      curve.BAND)
    w("first nor a breather was lost at least once. The chart's lower panel shows the share of the move")
    w("limit (green) or clock (orange) left on the games won.")
    w("")
    w("The bot is stronger than a careless player and weaker than a good one in one way: it uses no booster.")
    w("It does not feel the clock (it needs about 0.55 s of game time a drop), so timed levels measure the")
    w("board, not the player's speed.")
    w("")
    w("## Measuring again")
    w("")
    w("```")
    w("cmake --preset release && cmake --build --preset release -j 6")
    w("build/release/bw_levelbot --seeds 8 --jobs 6 --epilogue 0 --quiet --json /tmp/levels.json  # every level")
    w("tools/levels/rebalance.py /tmp/levels.json            # what is outside its band and what would change")
    w("tools/levels/rebalance.py /tmp/levels.json --write    # change it (tuning.json, limits of 1-80)")
    w("build/release/blockwise --check-levels")
    w("build/release/bw_levelbot --levels 93,117 --seeds 8 --jobs 6 --epilogue 0 --quiet --json /tmp/again.json")
    w("tools/levels/chart.py /tmp/levels.json /tmp/again.json        # docs/levels-difficulty.png")
    w("tools/levels/levels_doc.py /tmp/levels.json /tmp/again.json   # this page")
    w("```")
    w("")
    w("`--jobs` plays games in that many processes at once; keep it to what the machine can spare. Same flags")
    w("give the same results. The chart needs matplotlib (`python3-matplotlib`, installed by `tools/deps.sh`).")
    w("")
    w("## Win rate per twenty levels")
    w("")
    w("Measured over %d seeds a level (seeds 1-%d)." % (seeds, seeds))
    w("")
    w("| levels | games won | win rate | mean target | levels in band |")
    w("|---|---:|---:|---:|---:|")
    for a in range(ns[0], ns[-1] + 1, 20):
        group = [n for n in ns if a <= n < a + 20]
        if not group:
            continue
        won = sum(levels[n]["wins"] for n in group)
        played = sum(levels[n]["games"] for n in group)
        inband = sum(1 for n in group if curve.inside(n, levels[n]["win_rate"]))
        w("| %d-%d | %d/%d | %.2f | %.2f | %d/%d |" % (group[0], group[-1], won, played, won / played,
                                                       sum(curve.target(n) for n in group) / len(group),
                                                       inband, len(group)))
    won = sum(levels[n]["wins"] for n in ns)
    played = sum(levels[n]["games"] for n in ns)
    w("| all | %d/%d | %.2f | | %d/%d |" % (won, played, won / played,
                                           sum(1 for n in ns if curve.inside(n, levels[n]["win_rate"])), len(ns)))
    easy = [n for n in ns if levels[n]["win_rate"] > curve.band(n)[1]]
    hard = [n for n in ns if levels[n]["win_rate"] < curve.band(n)[0]]
    w("")
    never = [n for n in ns if levels[n]["wins"] == 0]
    won = "Every level was won at least once." if not never else "Never won: %s." % ", ".join(map(str, never))
    if easy or hard:
        w("%s Still outside their band, for the next round of" % won)
        w("`rebalance.py`: %d too easy (%s) and %d too hard (%s)." % (
            len(easy), ", ".join(map(str, easy)) or "none", len(hard), ", ".join(map(str, hard)) or "none"))
    else:
        w("%s Every level measures inside its band." % won)
    w("")
    w("Where the plan of a ten does not suit a level, tuning.json gives it numbers of its own besides `ease`")
    w("and `moves`: the mechanics it meets (`mix`) and how much arrives (`heavy`), smaller targets (`quests`),")
    w("items it goes without (`drop`, such as a kiln on a small board) or a board with fewer cells cut away")
    w("(`board`); see `tools/levels/pack.py`.")
    w("")
    w("## Themes of 81-400")
    w("")
    w("| levels | theme | new mechanic | meets | board |")
    w("|---|---|---|---|---|")
    for k, (title, board, main, others, shift) in enumerate(pack.THEMES):
        a = 81 + 10 * k
        extra = {"down": ", landslide", "up": ", rising board"}.get(shift, "")
        w("| %d-%d | %s | %s | %s | %s%s |" % (a, a + 9, title, main, ", ".join(others), board, extra))
    w("")
    w("## Every level")
    w("")
    w("Targets and measured win rates are the bot's; `left` is the mean share of the limit left on wins.")
    w("")
    w("| level | role | board | quests | contents | spawns and hazards | limit | target | won | left |")
    w("|---:|---|---|---|---|---|---|---:|---:|---:|")
    for n in ns:
        board, quests, codes, spawns, limit = summary_of(n)
        role = "breather" if curve.is_breather(n) else (pack.role_of(n) if n > 80 else "")
        left = chart.left_on_wins(games.get(n, []))
        w("| %d | %s | %s | %s | %s | %s | %s | %.2f | %d/%d | %s |" % (
            n, role, board, quests, codes, spawns, limit, curve.target(n), levels[n]["wins"], levels[n]["games"],
            "-" if left is None else "%.2f" % left))
    w("")
    path = os.path.join(ROOT, "docs", "levels.md")
    with open(path, "w") as f:
        f.write("\n".join(out))
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main(sys.argv[1:])
