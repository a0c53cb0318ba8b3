#!/usr/bin/env python3
"""Moves levels towards their target after a measurement by the level bot on the fitting seeds.

    tools/levels/rebalance.py fit.json [again.json ...] [--greedy gfit.json ...]   # what it would do
    tools/levels/rebalance.py fit.json [again.json ...] [--greedy gfit.json ...] --write

fit.json is the searching bot on the fitting seeds (1-48, see docs/levels.md); later files win where they
measure the same level. Never feed it the measuring seeds: a limit fitted to the games that judge it
measures better than it plays.

A level is moved when its rate is off its target by more than ACT or lies within EDGE of its band's edge
(so that a fresh set of games keeps it inside). Timed levels count a win only when its drops at
curve.PACE seconds each fit the clock.
- Too easy, won with room to spare under a move limit or clock: the limit comes down to the drops of the
  k-th shortest win, k = target x games, so the fitting games sit on the target, not at the band's edge.
- A clock in band that is a quarter over the win nine wins in ten beat comes down to that win (sized to the
  single slowest win, it binds nobody on fresh seeds).
- A clock that is too hard at a person's pace: it goes up the same way (the bot never feels the clock, so
  every one of its wins is known).
- Too hard under a move limit with games lost out of moves: the limit goes up by the shortfall (8% to 25%).
- Otherwise, 81-400: `ease` in tuning.json moves one step for every 0.15 of rate it is off (up for too
  hard); 1-80 are drawn by hand and are listed for a person to look at.
The casual player (--greedy): a level it never wins, other than a peak past 50, gets one step of ease
(81-400) or a quarter more moves (1-80, when it lost out of moves).
"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chart  # noqa: E402
import curve  # noqa: E402
import levelfile  # noqa: E402
import pack  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "assets", "levels")
MAKE = os.path.join(HERE, "make_levels.py")

ACT = 0.10  # a rate this far off its target is moved even inside the band
EDGE = 0.05  # and one this close to a band edge that is not the floor or 1.0,
NEAR = 0.06  # unless it is this near its target
MIN_MOVES, MAX_MOVES = 8, 150
MIN_SECONDS, MAX_SECONDS = 60, 900
SLOW_SHARE = 0.9  # a clock is sized to this share of the wins, not to the single slowest one


def steps(off):
    return max(1, round(abs(off) / 0.15))


def needs_move(n, wins, games):
    """'easy', 'hard' or None."""
    rate = wins / games
    t = curve.target(n)
    lo, hi = curve.band(n)
    if hi < 1.0 and (rate > t + ACT or (rate > hi - EDGE and rate > t + NEAR)):
        return "easy"  # where the band reaches 1.0 (the early levels, firsts and breathers) easy is fine
    if rate < t - ACT or (lo > curve.WON_SHARE and rate < lo + EDGE and rate < t - NEAR) or wins == 0:
        return "hard"
    return None


def fitted_moves(n, games, pace=False):
    """Drops under which as many of the measured wins fit as the target asks for, or None when the wins do
    not tell. A game keeps its drops whatever the limit, so a limit below a win's drops turns that win into
    a loss (for the bot, whose play does not look at the limit). A clock (pace) may also make room for
    every win when there are fewer than the target asks for."""
    wins = sorted(g["moves"] for g in games if g["ending"] == "won")
    k = round(curve.target(n) * len(games))
    lo, hi = curve.band(n)
    k = max(math.ceil(lo * len(games) + 1e-9), min(math.floor(hi * len(games) - 1e-9), k))
    if pace and wins:
        k = min(k, len(wins))
    if k < 1 or k > len(wins):
        return None
    if k == len(wins) and not pace:
        return None  # a move limit can only take wins away
    return wins[k - 1]


def slow_win(games):
    """Drops of the win that nine in ten of the wins beat or equal (0 without wins)."""
    wins = sorted(g["moves"] for g in games if g["ending"] == "won")
    return wins[math.ceil(SLOW_SHARE * len(wins)) - 1] if wins else 0


def clock_for(moves):
    return max(MIN_SECONDS, min(MAX_SECONDS, 5 * math.ceil(moves * curve.PACE / 5)))


def write_drawn(n, moves=None, seconds=None):
    """A hand-drawn level's limit, in its JSON file and, for 41-80, in its drawing in make_levels.py."""
    path = os.path.join(LEVELS_DIR, "level_%03d.json" % n)
    level = json.load(open(path))
    if moves is not None:
        level["MaxMovePlay"] = moves
    if seconds is not None:
        level["MaxTimePlay"] = seconds
    with open(path, "w") as f:
        f.write(levelfile.format_level(level))
    if 41 <= n <= 80:
        text = open(MAKE).read()
        start = text.index("level(%d, [" % n)
        end = text.find("\nlevel(", start + 1)
        end = len(text) if end < 0 else end
        block = text[start:end]
        if moves is not None:
            block = re.sub(r"moves=\d+", "moves=%d" % moves, block, count=1)
        if seconds is not None:
            block = re.sub(r"seconds=\d+", "seconds=%d" % seconds, block, count=1)
        with open(MAKE, "w") as f:
            f.write(text[:start] + block + text[end:])


def heavy_of(n, own):
    """How much of a pack level's own mechanic arrives during play (pack.build's `heavy`)."""
    if "heavy" in own:
        return own["heavy"]
    pos = (n - 1) % 10
    return 2 if n == pack.FINALE else 0 if pos in (0, 9) else (1 if pos / 8.0 < 0.6 else 2)


def plan(levels, games, greedy, tuning=None):
    """What to change: {level: (kind, value, note)}; kind is moves, seconds, ease or look."""
    judged = curve.judged(levels, games)
    out = {}
    for n in sorted(levels):
        s = levels[n]
        mine = games.get(n, [])
        wins, played = judged[n]
        way = needs_move(n, wins, played)
        limit, clock = s["MaxMovePlay"], s["MaxTimePlay"]
        rate = wins / played
        why = "%.2f (target %.2f, band %.2f-%.2f)" % (rate, curve.target(n), *curve.band(n))
        if way and clock > 0:
            m = fitted_moves(n, mine, pace=True)
            if m is not None and clock_for(m) != clock and (way == "hard") == (clock_for(m) > clock):
                out[n] = ("seconds", clock_for(m), why)
                continue
        if not way and clock > 0:
            slow = slow_win(mine)
            if slow and 1.25 * slow * curve.PACE <= clock:
                # A clock a quarter over the win that nine wins in ten beat binds nobody on a fresh set of
                # games (the one slow win is not there again): it comes down to that win.
                out[n] = ("seconds", clock_for(slow), why + ", the clock binds nobody")
                continue
        if way == "easy" and limit > 0:
            m = fitted_moves(n, mine)
            if m is not None and m < limit:
                out[n] = ("moves", max(MIN_MOVES, m), why)
                continue
        if way == "hard" and limit > 0 and s["lost"]["out_of_moves"] > 0 and limit < MAX_MOVES:
            # The wins a longer limit would bring are not in the games: a step as big as the shortfall.
            grow = min(0.25, max(0.08, curve.target(n) - rate))
            out[n] = ("moves", min(MAX_MOVES, round(limit * (1 + grow)) + 1), why)
            continue
        if way:
            off = curve.target(n) - rate
            own = (tuning or {}).get(n, {})
            if way == "hard" and n > 80 and own.get("ease", 0) >= 6:
                # Ease has little left to take away (few items, no clutter): fewer arrivals instead.
                if heavy_of(n, own) > 0:
                    out[n] = ("heavy", heavy_of(n, own) - 1, why)
                else:
                    out[n] = ("look", 0, why + ", nothing left to ease")
                continue
            out[n] = ("ease", steps(off) if way == "hard" else -steps(off), why)
    casual = curve.judged(*greedy) if greedy else {}
    for n in sorted(casual):
        g = greedy[0][n]
        if casual[n][0] > 0 or (n > 50 and curve.is_peak(n)):
            continue
        why = "casual player never won (%d games)" % casual[n][1]
        kind, value, note = out.get(n, (None, 0, ""))
        limit = levels[n]["MaxMovePlay"] or levels[n]["MaxTimePlay"] if n in levels else 0
        if (kind == "ease" and value < 0) or (kind in ("moves", "seconds") and value < limit):
            # Easy for the strong player, never won by the casual one: the floor wins, nothing gets harder.
            kind, value, note = None, 0, note + " (left: the casual player never won)"
            out.pop(n, None)
        why = (note + "; " if note else "") + why
        limit = levels.get(n, {}).get("MaxMovePlay", 0)
        if kind in (None, "ease") and 0 < limit < MAX_MOVES and g["lost"]["out_of_moves"] * 2 >= g["games"]:
            # Mostly out of moves: more moves help both players.
            out[n] = ("moves", min(MAX_MOVES, round(limit * 1.25) + 2), why)
        elif n > 80 and kind in (None, "ease"):
            own = (tuning or {}).get(n, {})
            if own.get("ease", 0) + max(2, value) > 6 and heavy_of(n, own) > 0:
                # Ease has little left to take away: fewer items arrive during play instead.
                out[n] = ("heavy", heavy_of(n, own) - 1, why)
            else:
                out[n] = ("ease", max(2, value), why)
        elif kind is None:
            out[n] = ("look", 0, why)
    return out


def main(argv):
    write = "--write" in argv
    files, greedy_files = [], []
    i = 0
    while i < len(argv):
        if argv[i] == "--greedy":
            greedy_files.append(argv[i + 1])
            i += 2
            continue
        if argv[i] != "--write":
            files.append(argv[i])
        i += 1
    if not files:
        raise SystemExit(__doc__)
    levels, games = chart.merged(files)
    greedy = chart.merged(greedy_files) if greedy_files else None
    tuning = pack.load_tuning()
    todo = plan(levels, games, greedy, tuning)
    rewrite = []
    for n, (kind, value, why) in todo.items():
        s = levels.get(n) or greedy[0][n]
        if kind == "moves":
            print("level %d: %s: move limit %d -> %d" % (n, why, s["MaxMovePlay"], value))
        elif kind == "seconds":
            print("level %d: %s: clock %d -> %d s" % (n, why, s["MaxTimePlay"], value))
        elif kind == "heavy":
            print("level %d: %s: heavy %d -> %d" % (n, why, heavy_of(n, tuning.get(n, {})), value))
        elif kind == "look" or (kind == "ease" and n <= 80):
            print("level %d: %s: %s" % (n, why, "drawn by hand, look at it" if n <= 80 else "look at it"))
            continue
        else:
            e = tuning.get(n, {}).get("ease", 0)
            print("level %d: %s: ease %d -> %d" % (n, why, e, e + value))
        if not write:
            continue
        if n <= 80:
            write_drawn(n, **{kind: value})
            continue
        entry = tuning.setdefault(n, {})
        if kind == "ease":
            entry["ease"] = entry.get("ease", 0) + value
        elif kind == "heavy":
            entry["heavy"] = value
        else:
            entry[kind] = value
        rewrite.append(n)
    if not todo:
        print("every measured level is near its target")
    if write and rewrite:
        with open(pack.TUNING, "w") as f:
            json.dump({str(k): tuning[k] for k in sorted(tuning)}, f, indent=1, sort_keys=False)
            f.write("\n")
        import subprocess
        subprocess.run([sys.executable, MAKE] + [str(n) for n in rewrite], check=True, stdout=subprocess.DEVNULL)
    if write and todo:
        print("wrote %d level(s); run blockwise --check-levels, then measure them again on the fitting seeds:"
              % len(todo))
        print("  bw_levelbot --levels %s --seeds 48 --seed 1 --jobs 5 --epilogue 0 --quiet --json again.json" %
              ",".join(str(n) for n in sorted(todo)))


if __name__ == "__main__":
    main(sys.argv[1:])
