#!/usr/bin/python3
"""Draws the difficulty curve from the level bot's JSON: the target band and the measured win rates of the
strong and the casual player per level with their Wilson 90% intervals, and how much of the move limit or
clock was left on the games won (the clock at a person's pace).

    tools/levels/chart.py out.json [more.json ...] [--greedy casual.json ...] [-o docs/levels-difficulty.png]

Later files win where they measure the same level (a full run first, re-measured levels after it).
Needs matplotlib (Debian's python3-matplotlib; tools/deps.sh installs it).
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import curve  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def merged(files):
    levels, games = {}, {}
    for path in files:
        data = json.load(open(path))
        seen = set()
        for s in data["levels"]:
            levels[s["level"]] = s
            seen.add(s["level"])
        for n in seen:
            games[n] = [g for g in data["games"] if g["level"] == n]
    return levels, games


def left_on_wins(games):
    """Mean share of the move limit (or of the clock) left when the level was won; None without wins or
    limits."""
    shares = []
    for g in games:
        if g["ending"] != "won":
            continue
        if g["MaxMovePlay"] > 0:
            shares.append(g["MovePlay"] / g["MaxMovePlay"])
        elif g["MaxTimePlay"] > 0:
            shares.append(g["TimePlay"] / g["MaxTimePlay"])
    return sum(shares) / len(shares) if shares else None


def main(argv):
    out = os.path.join(ROOT, "docs", "levels-difficulty.png")
    files, greedy_files = [], []
    i = 0
    while i < len(argv):
        if argv[i] in ("-o", "--greedy"):
            if argv[i] == "-o":
                out = argv[i + 1]
            else:
                greedy_files.append(argv[i + 1])
            i += 2
            continue
        files.append(argv[i])
        i += 1
    if not files:
        raise SystemExit(__doc__)
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels, games = merged(files)
    judged = curve.judged(levels, games)
    ns = sorted(levels)
    first, last = ns[0], ns[-1]
    xs = list(range(first, last + 1))
    lo = [curve.band(n)[0] for n in xs]
    hi = [curve.band(n)[1] for n in xs]
    tg = [curve.target(n) for n in xs]
    outside = [n for n in ns if not curve.inside(n, judged[n][0] / judged[n][1])]

    rows = 3 if greedy_files else 2
    fig, axes = plt.subplots(rows, 1, figsize=(18, 4.2 * rows), sharex=True,
                             gridspec_kw={"height_ratios": [3, 2.2, 1.1][:rows - 1] + [1.1]})
    top, bottom = axes[0], axes[-1]

    def plot(ax, data, colour, label):
        have = [n for n in ns if n in data]
        rates = [data[n][0] / data[n][1] for n in have]
        ci = [curve.wilson(*data[n]) for n in have]
        ax.vlines(have, [a for a, _ in ci], [b for _, b in ci], color=colour, lw=0.9, alpha=0.35, zorder=2,
                  label="90% interval")
        ax.scatter(have, rates, s=7, color=colour, zorder=3, label=label)
        ax.set_ylim(-0.03, 1.05)
        for t in range(10, last + 1, 10):
            ax.axvline(t + 0.5, color="#dddddd", lw=0.5, zorder=0)

    seeds = min(levels[n]["games"] for n in ns)
    top.fill_between(xs, lo, hi, color="#b9c8f0", alpha=0.7, step="mid", label="target band")
    top.plot(xs, tg, color="#3a55a8", lw=0.8, label="target")
    plot(top, judged, "#1b1b1b", "strong player (search)")
    if greedy_files:
        glevels, ggames = merged(greedy_files)
        casual = curve.judged(glevels, ggames)
        mid = axes[1]
        mid.plot(xs, tg, color="#3a55a8", lw=0.6, alpha=0.6, label="strong player's target")
        plot(mid, casual, "#c0661c", "casual player (greedy)")
        never = [n for n in ns if n in casual and casual[n][0] == 0]
        mid.set_ylabel("casual player's win rate")
        mid.legend(loc="upper right", ncol=3, fontsize=8)
        mid.set_title("casual player: %d of %d games won, never won: %d level(s)" % (
            sum(v[0] for v in casual.values()), sum(v[1] for v in casual.values()), len(never)), fontsize=10)
    if outside:
        top.scatter(outside, [judged[n][0] / judged[n][1] for n in outside], s=34, facecolors="none",
                    edgecolors="#d0342c", zorder=4, label="strong player outside its band (%d)" % len(outside))
    top.set_ylabel("strong player's win rate\n(timed levels at %.0f s a drop)" % curve.PACE)
    top.set_title("Blockwise Challenge levels %d-%d: target band and measured win rates (%d games a level, seeds "
                  "%d-%d)" % (first, last, seeds, min(g["seed"] for v in games.values() for g in v),
                              max(g["seed"] for v in games.values() for g in v)))
    top.legend(loc="lower left", ncol=5, fontsize=8)

    left = [(n, left_on_wins(games.get(n, []))) for n in ns]
    moves = [(n, v) for n, v in left if v is not None and levels[n]["MaxMovePlay"] > 0]
    clock = [(n, v) for n, v in left if v is not None and levels[n]["MaxMovePlay"] == 0]
    bottom.bar([n for n, _ in moves], [v for _, v in moves], width=0.8, color="#6aa36f", label="moves left")
    paced = [(n, pace_left(games.get(n, []))) for n, _ in clock]
    bottom.bar([n for n, v in paced if v is not None], [v for _, v in paced if v is not None], width=0.8,
               color="#d79b3d", label="clock left at %.0f s a drop" % curve.PACE)
    bottom.set_ylim(0, 1)
    bottom.set_ylabel("share left on wins")
    bottom.set_xlabel("level")
    bottom.legend(loc="upper left", ncol=2, fontsize=8)
    bottom.set_xlim(first - 1, last + 1)
    fig.tight_layout()
    fig.savefig(out, dpi=100)
    print("wrote", os.path.relpath(out, ROOT), "-", len(outside), "level(s) outside their band")


def pace_left(games):
    """Mean share of the clock a person would have left on the wins that fit it at curve.PACE a drop."""
    shares = [1 - g["moves"] * curve.PACE / g["MaxTimePlay"] for g in games
              if g["MaxTimePlay"] > 0 and curve.won_at_pace(g)]
    return sum(shares) / len(shares) if shares else None


if __name__ == "__main__":
    main(sys.argv[1:])
