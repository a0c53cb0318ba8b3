#!/usr/bin/env python3
"""The figures of a measurement: how many levels are outside their band, which were never won, the
casual player's floor, the clocks at a person's pace and the shape of every ten.

    tools/levels/report.py search.json [--greedy greedy.json] [--json figures.json]

Timed levels are judged at curve.PACE seconds a drop. A level is outside its band when its measured rate
is; it is clearly outside when its whole Wilson 90% interval is. "By chance" is how many levels would
measure outside if every level's true rate were its target.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chart  # noqa: E402
import curve  # noqa: E402


def clock_figures(levels, games):
    """Per timed level: (clock, bot wins, wins that fit at a person's pace, longest win's drops)."""
    out = {}
    for n, s in levels.items():
        if s["MaxTimePlay"] <= 0:
            continue
        wins = [g for g in games.get(n, []) if g["ending"] == "won"]
        fit = sum(1 for g in wins if curve.won_at_pace(g))
        longest = max((g["moves"] for g in wins), default=0)
        out[n] = (s["MaxTimePlay"], len(wins), fit, longest)
    return out


def binds_nobody(clock, longest):
    """Every win would have fitted with a quarter of the clock to spare at a person's pace."""
    return longest * curve.PACE <= 0.75 * clock


def shape(judged):
    """Mean rate by place in the ten (81-400), tens whose peak is their hardest level and tens whose
    rising levels climb (the second half no easier than the first)."""
    by_pos = [[] for _ in range(10)]
    peak_hardest, climbing, tens = 0, 0, 0
    for a in range(81, 401, 10):
        ten = [a + i for i in range(10)]
        if not all(n in judged for n in ten):
            continue
        rates = [judged[n][0] / judged[n][1] for n in ten]
        for i, r in enumerate(rates):
            by_pos[i].append(r)
        tens += 1
        worst = 9 if a == 391 else 8
        if rates[worst] <= min(rates) + 1e-9:
            peak_hardest += 1
        if sum(rates[5:9]) / 4 <= sum(rates[1:5]) / 4 + 1e-9:
            climbing += 1
    means = [sum(v) / len(v) if v else None for v in by_pos]
    return means, peak_hardest, climbing, tens


def figures(levels, games, greedy=None):
    judged = curve.judged(levels, games)
    ns = sorted(levels)
    outside = [n for n in ns if not curve.inside(n, judged[n][0] / judged[n][1])]
    clearly = [n for n in outside if curve.clearly_outside(n, *judged[n])]
    easy = [n for n in outside if judged[n][0] / judged[n][1] > curve.band(n)[1]]
    played = min(s["games"] for s in levels.values())
    clocks = clock_figures(levels, games)
    f = {
        "games_a_level": played,
        "levels": len(ns),
        "won": sum(judged[n][0] for n in ns),
        "played": sum(judged[n][1] for n in ns),
        "outside": outside,
        "too_easy": easy,
        "too_hard": [n for n in outside if n not in easy],
        "clearly_outside": clearly,
        "by_chance": round(sum(curve.chance_outside(n, judged[n][1]) for n in ns), 1),
        "never_won": [n for n in ns if judged[n][0] == 0],
        "timed": len(clocks),
        "clock_short": [n for n, (c, w, fit, _) in clocks.items() if w and fit / judged[n][1] < curve.band(n)[0]],
        "clock_binds_nobody": [n for n, (c, w, fit, longest) in clocks.items() if w and binds_nobody(c, longest)],
        "clock_600_or_more": [n for n, (c, _, _, _) in clocks.items() if c >= 600],
        "shape_strong": shape(judged),
    }
    if 400 in judged:
        last = [n for n in ns if n > 300]
        r400 = judged[400][0] / judged[400][1]
        f["finale_rate"] = r400
        f["finale_hardest_of_last_hundred"] = all(judged[n][0] / judged[n][1] >= r400 - 1e-9 for n in last)
    if greedy:
        g = curve.judged(*greedy)
        f["casual_won"] = sum(w for w, _ in g.values())
        f["casual_played"] = sum(p for _, p in g.values())
        f["casual_never_won"] = [n for n in sorted(g) if g[n][0] == 0]
        f["casual_floor_broken"] = [n for n in f["casual_never_won"] if n <= 50 or not curve.is_peak(n)]
        f["shape_casual"] = shape(g)
    return f


def listed(ns):
    return ", ".join(map(str, ns)) or "none"


def lines(f):
    """The figures as Markdown list items."""
    n = f["levels"]
    out = ["- Strong player: %d of %d games won (%.3f), %d games a level." % (
        f["won"], f["played"], f["won"] / f["played"], f["games_a_level"])]
    out.append("- Outside their band: %d of %d (%.1f%%): %d too easy (%s), %d too hard (%s). Chance alone would "
               "put about %.0f there." % (len(f["outside"]), n, 100.0 * len(f["outside"]) / n, len(f["too_easy"]),
                                          listed(f["too_easy"]), len(f["too_hard"]), listed(f["too_hard"]),
                                          f["by_chance"]))
    out.append("- Clearly outside (the whole Wilson 90%% interval): %d (%s)." % (
        len(f["clearly_outside"]), listed(f["clearly_outside"])))
    out.append("- Never won by the strong player: %s." % listed(f["never_won"]))
    if "casual_won" in f:
        out.append("- Casual player: %d of %d games won (%.3f); never won: %d level(s) (%s); of them in the "
                   "first fifty or not a peak: %s." % (
                       f["casual_won"], f["casual_played"], f["casual_won"] / f["casual_played"],
                       len(f["casual_never_won"]), listed(f["casual_never_won"]), listed(f["casual_floor_broken"])))
    out.append("- Clocks: %d timed levels; short at %.0f s a drop (a person's rate under the band): %s; binding "
               "nobody: %s; 600 s or more: %d." % (f["timed"], curve.PACE, listed(f["clock_short"]),
                                                   listed(f["clock_binds_nobody"]), len(f["clock_600_or_more"])))
    if "finale_rate" in f:
        out.append("- Level 400: %.2f, %s." % (f["finale_rate"], "the hardest of 301-400" if
                                                f["finale_hardest_of_last_hundred"] else "not the hardest of 301-400"))
    for who in ("strong", "casual"):
        key = "shape_" + who
        if key not in f:
            continue
        means, peak, climb, tens = f[key]
        out.append("- %s player by place in the ten (81-400, first to tenth): %s; the peak is the hardest of its "
                   "ten in %d of %d tens; the second half of the rising levels is harder than the first in %d." % (
                       who.capitalize(), " ".join("-" if m is None else "%.2f" % m for m in means), peak, tens,
                       climb))
    return out


def compare(before, after):
    """Rows (figure, before, after) of two measurements' figures."""
    rows = []

    def share(f):
        return "%d/%d (%.1f%%)" % (len(f["outside"]), f["levels"], 100.0 * len(f["outside"]) / f["levels"])

    rows.append(("strong player's wins", "%.3f" % (before["won"] / before["played"]),
                 "%.3f" % (after["won"] / after["played"])))
    rows.append(("levels outside their band", share(before), share(after)))
    rows.append(("of them too easy / too hard", "%d / %d" % (len(before["too_easy"]), len(before["too_hard"])),
                 "%d / %d" % (len(after["too_easy"]), len(after["too_hard"]))))
    rows.append(("clearly outside (Wilson 90%)", str(len(before["clearly_outside"])),
                 str(len(after["clearly_outside"]))))
    rows.append(("never won by the strong player", str(len(before["never_won"])), str(len(after["never_won"]))))
    if "casual_won" in before and "casual_won" in after:
        rows.append(("casual player's wins", "%.3f" % (before["casual_won"] / before["casual_played"]),
                     "%.3f" % (after["casual_won"] / after["casual_played"])))
        rows.append(("never won by the casual player", str(len(before["casual_never_won"])),
                     str(len(after["casual_never_won"]))))
        rows.append(("casual floor broken (first fifty or not a peak)", str(len(before["casual_floor_broken"])),
                     str(len(after["casual_floor_broken"]))))
    rows.append(("clocks short at a person's pace", str(len(before["clock_short"])), str(len(after["clock_short"]))))
    rows.append(("clocks binding nobody", str(len(before["clock_binds_nobody"])),
                 str(len(after["clock_binds_nobody"]))))
    rows.append(("clocks of 600 s or more", str(len(before["clock_600_or_more"])),
                 str(len(after["clock_600_or_more"]))))
    if "finale_rate" in before and "finale_rate" in after:
        rows.append(("level 400's rate (hardest of 301-400?)", "%.2f (%s)" % (
            before["finale_rate"], "yes" if before["finale_hardest_of_last_hundred"] else "no"), "%.2f (%s)" % (
            after["finale_rate"], "yes" if after["finale_hardest_of_last_hundred"] else "no")))
    for who in ("strong", "casual"):
        key = "shape_" + who
        if key in before and key in after:
            rows.append(("%s player: tens whose peak is their hardest" % who, "%d/%d" % (before[key][1], before[key][3]),
                         "%d/%d" % (after[key][1], after[key][3])))
    return rows


def show(f):
    print("\n".join(lines(f)))


def main(argv):
    files, greedy_files, out = [], [], None
    i = 0
    while i < len(argv):
        if argv[i] in ("--greedy", "--json"):
            (greedy_files.append if argv[i] == "--greedy" else (lambda v: None))(argv[i + 1])
            if argv[i] == "--json":
                out = argv[i + 1]
            i += 2
            continue
        files.append(argv[i])
        i += 1
    if not files:
        raise SystemExit(__doc__)
    levels, games = chart.merged(files)
    greedy = chart.merged(greedy_files) if greedy_files else None
    f = figures(levels, games, greedy)
    show(f)
    if out:
        with open(out, "w") as fh:
            json.dump(f, fh, indent=1)
            fh.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
