#!/usr/bin/env python3
"""Writes docs/levels.md: the curve, how to measure it again, the win rates per twenty levels and the table
of every level with what it holds, from the level files and the level bot's JSON.

    tools/levels/levels_doc.py search.json [more.json ...] [--greedy casual.json ...] [--before figures.json]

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
import rebalance  # noqa: E402
import report  # noqa: E402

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


DURATION = "15 to 25 minutes"
BEFORE = None  # the figures of an earlier measurement (report.py --json), for a before and after table


def main(argv):
    global BEFORE
    files, greedy_files = [], []
    i = 0
    while i < len(argv):
        if argv[i] == "--greedy":
            greedy_files.append(argv[i + 1])
            i += 2
            continue
        if argv[i] == "--before":
            with open(argv[i + 1]) as fh:
                BEFORE = json.load(fh)
            i += 2
            continue
        files.append(argv[i])
        i += 1
    if not files:
        raise SystemExit(__doc__)
    global FIGURES
    levels, games = chart.merged(files)
    judged = curve.judged(levels, games)
    casual = curve.judged(*chart.merged(greedy_files)) if greedy_files else {}
    ns = sorted(levels)
    seeds = min(levels[n]["games"] for n in ns)
    seed_lo = min(g["seed"] for v in games.values() for g in v)
    seed_hi = max(g["seed"] for v in games.values() for g in v)
    f = report.figures(levels, games, chart.merged(greedy_files) if greedy_files else None)
    FIGURES = report.lines(f)
    out = []
    w = out.append
    w("# Levels and their difficulty")
    w("")
    w("Blockwise ships %d Challenge levels. 1-80 are drawn by hand (41-80 as rows of cells in" % len(ns))
    w("`tools/levels/make_levels.py`, 1-40 as JSON); 81-400 are thirty-two themes of ten levels built by")
    w("`tools/levels/pack.py` from each theme's mechanics and one tuning number per level")
    w("(`tools/levels/tuning.json`). Every ten follow one plan: the first level brings the theme's new")
    w("mechanic in gently, the next eight mix it with older ones and tighten, the ninth is the peak and the")
    w("tenth a breather. The second level meets the newcomer on the board with nothing arriving during play")
    w("yet (unless its tuning says otherwise). Every content code, layer, hazard and spawn flag of 1-80 comes")
    w("back in 81-400 (a test checks it).")
    w("")
    w("![target band and measured win rate per level](levels-difficulty.png)")
    w("")
    w("## The curve")
    w("")
    w("The target is the win rate of the strong player (`bw_levelbot --policy search`, docs/bot.md) that a")
    w("level should measure; it is written in `tools/levels/curve.py`. Levels 1-10 teach and sit at 0.95. From")
    w("there every ten climbs from its first level to its ninth, the peak, and drops back on its tenth (for")
    w("41-80, on the levels drawn as breathers: 43, 48, 63, 69, 75); 11-40 climb only a little. The easy end")
    w("sinks from 0.95 to 0.85 over the pack and the line the rising levels climb towards from 0.70 to 0.40;")
    w("past level 80 the peak stands %.2f under that line, so that it is the hardest of its ten. Level 400 is" %
      curve.PEAK_DROP)
    w("the finale (target %.2f): it meets every mechanic of its ten (iron, ghosts, watermelons, toxic bombs," %
      curve.target(400))
    w("bombs) and has the lowest target of its ten and of the last hundred.")
    w("")
    w("A level is in its band when its measured rate is within %.2f of the target, it was won in at least one" %
      curve.BAND)
    w("game of every eight, and, past level 100, a level that is neither a first nor a breather was lost in at")
    w("least one game of every eight (so these rules mean the same at 8 games as at 24); there the rising")
    w("levels' targets stay %.2f under that ceiling. Each level is also given its Wilson 90%% interval: a" %
      curve.CEILING_GAP)
    w("level is *clearly* outside when the whole interval is. If every level's true rate were its target,")
    w("chance alone would put about %.0f levels outside at 24 games a level (`curve.chance_outside`); the" %
      sum(curve.chance_outside(n, 24) for n in range(1, 401)))
    w("pack passes when no more than 8% of the levels are outside.")
    w("")
    w("Timed levels are judged at a person's pace of %.0f s a drop (the bot needs about 0.55 s of game time" %
      curve.PACE)
    w("and never feels the clock): a win counts only when its drops at that pace fit in the clock. A clock is")
    w("the drops of the strong player's k-th shortest win at that pace, k = target x games, so it binds; one")
    w("that every win beats with a quarter to spare binds nobody. A level in its band whose clock is a quarter")
    w("over the win that nine of its fitting wins in ten beat comes down to that win: sized to the slowest")
    w("fitting win, a clock bound nobody on the measuring seeds, where that one slow game is not played.")
    w("")
    w("The casual player (`--policy greedy`, docs/bot.md) has no band but a floor: it wins every level of")
    w("the first fifty and every level that is not a peak at least once in 24 games. The chart's middle")
    w("panel shows its rates; the lower panel the share of the move limit (green) or clock at a person's")
    w("pace (orange) left on the strong player's wins.")
    w("")
    w("## Fitting seeds and measuring seeds")
    w("")
    w("Limits and tuning are fitted on the **fitting seeds 1-48** only; the **measuring seeds 1001-1024**")
    w("judge the result and are never tuned on (a limit fitted to the games that judge it measures better")
    w("than it plays). `rebalance.py` aims a level at its target, not at its band's edge: it moves a level")
    w("whose fitting rate is off the target by more than %.2f or lies within %.2f of an edge, and fits a" %
      (rebalance.ACT, rebalance.EDGE))
    w("limit to the k-th shortest win of the 48 fitting games. Level 400, whose target lies near the floor of")
    w("its band, had its limit fitted the same way on 96 fitting games (seeds 1-96, none a measuring seed).")
    w("")
    w("## Measuring again")
    w("")
    w("One command measures every level with both players on the measuring seeds, prints the figures and")
    w("writes the chart and this page (about %s on five processes):" % DURATION)
    w("")
    w("```")
    w("tools/levels/measure.sh")
    w("```")
    w("")
    w("Fitting, on the fitting seeds:")
    w("")
    w("```")
    w("tools/levels/measure.sh fit                         # both players, figures, what rebalance.py would do")
    w("tools/levels/rebalance.py build/levels/fit_search.json --greedy build/levels/fit_greedy.json --write")
    w("build/release/blockwise --check-levels")
    w("build/release/bw_levelbot --levels 93,117 --seeds 48 --seed 1 --jobs 5 --epilogue 0 --quiet --json again.json")
    w("tools/levels/rebalance.py build/levels/fit_search.json again.json --greedy build/levels/fit_greedy.json")
    w("```")
    w("")
    w("`--jobs` plays games in that many processes at once; keep it to what the machine can spare. Same flags")
    w("give the same results. The chart needs matplotlib (`python3-matplotlib`, installed by `tools/deps.sh`),")
    w("so chart.py runs on the system's `/usr/bin/python3`.")
    w("")
    w("## Figures")
    w("")
    w("Measured on the %s seeds %d-%d, %d games a level for each player." % (
        "measuring" if seed_lo > 1000 else "fitting", seed_lo, seed_hi, seeds))
    if len(files) > 1:
        w("The runs were merged: a later run replaces an earlier one for the levels it played again, the")
        w("levels that did not change since were not played again (same flags give the same games).")
    w("")
    for line in FIGURES:
        w(line)
    w("")
    if BEFORE:
        w("Before and after this round of fitting, on the same measuring seeds (run after more than one fitting")
        w("round to see where it stood, never fed to `rebalance.py`):")
        w("")
        w("| figure | before | after |")
        w("|---|---:|---:|")
        for name, a, b in report.compare(BEFORE, f):
            w("| %s | %s | %s |" % (name, a, b))
        w("")
    w("## Win rate per twenty levels")
    w("")
    w("| levels | strong: won | rate | mean target | in band | casual: won | rate |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    for a in range(ns[0], ns[-1] + 1, 20):
        group = [n for n in ns if a <= n < a + 20]
        if not group:
            continue
        won = sum(judged[n][0] for n in group)
        played = sum(judged[n][1] for n in group)
        inband = sum(1 for n in group if curve.inside(n, judged[n][0] / judged[n][1]))
        cw = sum(casual[n][0] for n in group if n in casual)
        cp = sum(casual[n][1] for n in group if n in casual) or 1
        w("| %d-%d | %d/%d | %.2f | %.2f | %d/%d | %d/%d | %.2f |" % (
            group[0], group[-1], won, played, won / played, sum(curve.target(n) for n in group) / len(group),
            inband, len(group), cw, cp, cw / cp))
    won = sum(judged[n][0] for n in ns)
    played = sum(judged[n][1] for n in ns)
    cw = sum(v[0] for v in casual.values())
    cp = sum(v[1] for v in casual.values()) or 1
    w("| all | %d/%d | %.2f | | %d/%d | %d/%d | %.2f |" % (
        won, played, won / played, sum(1 for n in ns if curve.inside(n, judged[n][0] / judged[n][1])), len(ns),
        cw, cp, cw / cp))
    w("")
    w("Where the plan of a ten does not suit a level, tuning.json gives it numbers of its own besides `ease`")
    w("and `moves`: the mechanics it meets (`mix`) and how much arrives (`heavy`), smaller targets (`quests`),")
    w("items it goes without (`drop`, such as a kiln on a small board) or a board of its own with fewer cells")
    w("cut away or one more row (`board`); see `tools/levels/pack.py`.")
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
    w("`target` and `strong` are the strong player's (timed levels at a person's pace), `casual` the casual")
    w("player's wins; `left` is the mean share of the limit left on the strong player's wins.")
    w("")
    w("| level | role | board | quests | contents | spawns and hazards | limit | target | strong | casual | left |")
    w("|---:|---|---|---|---|---|---|---:|---:|---:|---:|")
    for n in ns:
        board, quests, codes, spawns, limit = summary_of(n)
        role = "breather" if curve.is_breather(n) else (pack.role_of(n) if n > 80 else "")
        mine = games.get(n, [])
        left = chart.pace_left(mine) if levels[n]["MaxTimePlay"] > 0 else chart.left_on_wins(mine)
        cas = "%d/%d" % casual[n] if n in casual else "-"
        w("| %d | %s | %s | %s | %s | %s | %s | %.2f | %d/%d | %s | %s |" % (
            n, role, board, quests, codes, spawns, limit, curve.target(n), judged[n][0], judged[n][1], cas,
            "-" if left is None else "%.2f" % left))
    w("")
    path = os.path.join(ROOT, "docs", "levels.md")
    with open(path, "w") as f:
        f.write("\n".join(out))
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main(sys.argv[1:])
