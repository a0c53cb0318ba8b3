#!/usr/bin/env python3
"""Moves levels back into their difficulty band after a measurement by the level bot.

    build/release/bw_levelbot --seeds 8 --jobs 6 --epilogue 0 --quiet --json out.json
    tools/levels/rebalance.py out.json            # prints what is outside its band and what it would do
    tools/levels/rebalance.py out.json --write    # does it

Levels 81-400: a level won with moves to spare gets the move limit under which as many of the measured
wins fit as its target asks for; otherwise its `ease` in tuning.json goes up for a level measured too hard
and down for one too easy (one step for every 0.15 of win rate it is off), and the level is written again
from pack.py. A level lost for want of room usually wants a design change instead (tuning.json's `quests`,
`drop`, `board`; see pack.py).
Levels 1-80 are drawn by hand: a level with a move limit gets a tighter or looser limit (the JSON file, and
for 41-80 the drawing in make_levels.py too); a level lost for lack of room, or one without a move limit,
is listed for a person to look at.
"""
import json
import math
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import curve  # noqa: E402
import levelfile  # noqa: E402
import pack  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "assets", "levels")
MAKE = os.path.join(HERE, "make_levels.py")


def steps(off):
    return max(1, round(abs(off) / 0.15))


def fitted_limit(n, games):
    """The move limit under which as many of the measured wins still fit as the target asks for (within the
    band), or None when the wins do not tell: a game keeps its drops whatever the limit, so a limit below a
    win's drops turns that win into a loss."""
    wins = sorted(g["moves"] for g in games if g["ending"] == "won")
    lo, hi = curve.band(n)
    k = round(curve.target(n) * len(games))
    k = max(math.ceil(lo * len(games) - 1e-9), min(math.floor(hi * len(games) + 1e-9), k))
    if k < 1 or k >= len(wins):
        return None
    limit = min(wins[k - 1] + 2, wins[k] - 1)
    return limit if limit >= wins[k - 1] else None


def retune_drawn(n, summary, games, write, notes):
    """A hand-drawn level: its move limit moved towards what the bot needed."""
    path = os.path.join(LEVELS_DIR, "level_%03d.json" % n)
    level = json.load(open(path))
    limit = level.get("MaxMovePlay", 0)
    rate = summary["win_rate"]
    lo, hi = curve.band(n)
    mine = [g for g in games if g["level"] == n]
    if limit <= 0:
        notes.append("level %d: %.2f outside %.2f-%.2f and no move limit to move; look at it" % (n, rate, lo, hi))
        return False
    if rate > hi:
        left = [g["MovePlay"] for g in mine if g["ending"] == "won"]
        cut = max(3, round(0.6 * statistics.median(left))) if left else 3
        new = fitted_limit(n, mine) or max(8, limit - cut)
    else:
        lost_moves = summary["lost"]["out_of_moves"]
        if lost_moves == 0:
            notes.append("level %d: %.2f below %.2f, lost for lack of room, not of moves; look at it" % (n, rate, lo))
            return False
        new = min(300, round(limit * 1.2) + 5)
    notes.append("level %d: %.2f outside %.2f-%.2f: move limit %d -> %d" % (n, rate, lo, hi, limit, new))
    if not write:
        return True
    level["MaxMovePlay"] = new
    with open(path, "w") as f:
        f.write(levelfile.format_level(level))
    if 41 <= n <= 80:
        text = open(MAKE).read()
        start = text.index("level(%d, [" % n)
        end = text.find("\nlevel(", start + 1)
        end = len(text) if end < 0 else end
        block = re.sub(r"moves=\d+", "moves=%d" % new, text[start:end], count=1)
        with open(MAKE, "w") as f:
            f.write(text[:start] + block + text[end:])
    return True


def main(argv):
    if not argv:
        raise SystemExit(__doc__)
    data = json.load(open(argv[0]))
    write = "--write" in argv[1:]
    tuning = pack.load_tuning()
    notes, rewrite = [], []
    for s in data["levels"]:
        n, rate = s["level"], s["win_rate"]
        if curve.inside(n, rate):
            continue
        lo, hi = curve.band(n)
        t = curve.target(n)
        if n >= 81:
            entry = tuning.setdefault(n, {})
            e = entry.get("ease", 0)
            limit = s["MaxMovePlay"]
            left = [g["MovePlay"] for g in data["games"] if g["level"] == n and g["ending"] == "won"]
            mine = [g for g in data["games"] if g["level"] == n]
            if rate > hi and limit > 0 and left and statistics.median(left) >= 6:
                # Won with moves to spare: the limit comes down to what the wins needed.
                new = fitted_limit(n, mine) or max(10, limit - round(0.6 * statistics.median(left)))
                notes.append("level %d: %.2f outside %.2f-%.2f: move limit %d -> %d" % (n, rate, lo, hi, limit, new))
                entry["moves"] = new
            elif rate < lo and "moves" in entry and s["lost"]["out_of_moves"] > 0:
                new = min(150, round(entry["moves"] * 1.25) + 4)
                notes.append("level %d: %.2f outside %.2f-%.2f: move limit %d -> %d" % (n, rate, lo, hi, limit, new))
                entry["moves"] = new
            else:
                new = e + steps(t - rate) if rate < lo else e - steps(rate - t)
                notes.append("level %d: %.2f outside %.2f-%.2f: ease %d -> %d" % (n, rate, lo, hi, e, new))
                entry["ease"] = new
                if rate < lo and "moves" in entry:
                    entry["moves"] += 8 * (new - e)
            rewrite.append(n)
        else:
            retune_drawn(n, s, data["games"], write, notes)
    print("\n".join(notes) if notes else "every measured level is inside its band")
    if write and rewrite:
        with open(pack.TUNING, "w") as f:
            json.dump({str(k): tuning[k] for k in sorted(tuning)}, f, indent=1, sort_keys=False)
            f.write("\n")
        subprocess.run([sys.executable, MAKE] + [str(n) for n in rewrite], check=True, stdout=subprocess.DEVNULL)
        print("wrote %d level(s); run blockwise --check-levels, then measure them again:" % len(rewrite))
        print("  bw_levelbot --levels %s --seeds 8 --jobs 6 --epilogue 0 --quiet --json again.json" %
              ",".join(str(n) for n in rewrite))


if __name__ == "__main__":
    main(sys.argv[1:])
