#!/usr/bin/python3
"""Draws the difficulty curve from the level bot's JSON: the target band and the measured win rate per
level, and how much of the move limit or clock was left on the games won.

    tools/levels/chart.py out.json [more.json ...] [-o docs/levels-difficulty.png]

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
    files = []
    i = 0
    while i < len(argv):
        if argv[i] == "-o":
            out = argv[i + 1]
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
    ns = sorted(levels)
    first, last = ns[0], ns[-1]
    xs = list(range(first, last + 1))
    lo = [curve.band(n)[0] for n in xs]
    hi = [curve.band(n)[1] for n in xs]
    tg = [curve.target(n) for n in xs]
    rate = [levels[n]["win_rate"] for n in ns]
    outside = [n for n in ns if not curve.inside(n, levels[n]["win_rate"])]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(16, 8), sharex=True,
                                      gridspec_kw={"height_ratios": [3, 1.3]})
    top.fill_between(xs, lo, hi, color="#b9c8f0", alpha=0.7, step="mid", label="target band")
    top.plot(xs, tg, color="#3a55a8", lw=0.8, label="target win rate")
    top.scatter(ns, rate, s=9, color="#1b1b1b", zorder=3, label="measured win rate")
    if outside:
        top.scatter(outside, [levels[n]["win_rate"] for n in outside], s=28, facecolors="none",
                    edgecolors="#d0342c", zorder=4, label="outside its band (%d)" % len(outside))
    seeds = max(levels[n]["games"] for n in ns)
    top.set_ylim(-0.03, 1.05)
    top.set_ylabel("win rate of the level bot")
    top.set_title("Blockwise Challenge levels %d-%d: target band and measured win rate (%d games a level)"
                  % (first, last, seeds))
    top.legend(loc="lower left", ncol=4, fontsize=8)
    for t in range(10, last + 1, 10):
        top.axvline(t + 0.5, color="#dddddd", lw=0.5, zorder=0)

    left = [(n, left_on_wins(games.get(n, []))) for n in ns]
    moves = [(n, v) for n, v in left if v is not None and levels[n]["MaxMovePlay"] > 0]
    clock = [(n, v) for n, v in left if v is not None and levels[n]["MaxMovePlay"] == 0]
    bottom.bar([n for n, _ in moves], [v for _, v in moves], width=0.8, color="#6aa36f", label="moves left")
    bottom.bar([n for n, _ in clock], [v for _, v in clock], width=0.8, color="#d79b3d", label="clock left")
    bottom.set_ylim(0, 1)
    bottom.set_ylabel("share left on wins")
    bottom.set_xlabel("level")
    bottom.legend(loc="upper left", ncol=2, fontsize=8)
    bottom.set_xlim(first - 1, last + 1)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    print("wrote", os.path.relpath(out, ROOT), "-", len(outside), "level(s) outside their band")


if __name__ == "__main__":
    main(sys.argv[1:])
