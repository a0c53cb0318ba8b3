"""The difficulty curve the levels are balanced to: a target win rate of the level bot per level, the band
around it that a measured level must fall in, and the statistics that judge a measurement.

Every ten levels climb from an easy first level to a peak on the ninth and drop to a breather on the
tenth; the easy end and the peak both sink slowly over the pack, so later tens start harder and peak
harder. Levels 1-10 teach the game and stay easy throughout, 11-40 climb only a little (nearly every one
brings in something new), and the breathers of 41-80 are the ones drawn as breathers. Level 400 is the
finale: the hardest level of its ten and of the last hundred.

Timed levels are judged at a person's pace: a game counts as won only when its drops at PACE seconds
each fit inside the clock (the bot itself needs about 0.55 s of game time a drop and never feels it).
"""
import math

BAND = 0.25  # how far a measured win rate may stray from its target
PACE = 4.0  # seconds a person takes for a drop: the pace clocks are sized for
Z90 = 1.6449  # two-sided 90% normal quantile, for the Wilson interval
# A level must be won in at least one game of every eight, and a level past the first hundred that is
# neither a first nor a breather must be lost in at least one game of every eight.
WON_SHARE = 0.125
LOST_SHARE = 0.125
# Past level 100, a rising level's target stays this far under the "lost in one of eight" ceiling, so
# that chance alone rarely carries a level on target over it in 24 games.
CEILING_GAP = 0.08
# The peak of a ten past 80 sits this far under the line its rising levels climb along.
PEAK_DROP = 0.06
FINALE = 400

# Levels 1-80 were drawn before the tens had a fixed plan; these are their breathers.
BREATHERS = {43, 48, 63, 69, 75}


def is_breather(n):
    if n == FINALE:
        return False
    return n in BREATHERS if n <= 80 else (n - 1) % 10 == 9


def is_peak(n):
    """The ninth of every ten past 80, and the finale."""
    return n == FINALE or (n > 80 and (n - 1) % 10 == 8)


def must_lose(n):
    return n > 100 and (n - 1) % 10 != 0 and not is_breather(n)


def target(n):
    if n <= 10:
        return 0.95
    pos = (n - 1) % 10
    along = min(1.0, n / 400.0)
    top = 0.95 - 0.10 * along  # first level and breather of a ten
    low = 0.70 - 0.30 * along  # its peak
    if n == FINALE:
        return low - PEAK_DROP - 0.14
    if n <= 40:
        low = 0.85  # 11-40 bring in a new item almost every level: a shallow climb only
    if is_breather(n) or (n <= 80 and pos == 9):
        return top
    if n > 80 and pos == 8:
        return low - PEAK_DROP  # the peak stands clearly under the rising levels of its ten
    if pos == 0 or not must_lose(n):
        return top - (top - low) * pos / 8.0
    start = min(top, 1.0 - LOST_SHARE - CEILING_GAP + (top - low) / 8.0)
    return start - (start - low) * pos / 8.0


def band(n):
    """(lowest, highest) win rate a level may measure."""
    t = target(n)
    lo = max(WON_SHARE, t - BAND)
    hi = min(1.0, t + BAND)
    if must_lose(n):
        hi = min(hi, 1.0 - LOST_SHARE)
    return lo, hi


def inside(n, rate):
    lo, hi = band(n)
    return lo - 1e-9 <= rate <= hi + 1e-9


def wilson(wins, games, z=Z90):
    """Wilson score interval of a win rate: (low, high)."""
    if games <= 0:
        return 0.0, 1.0
    p = wins / games
    d = 1 + z * z / games
    centre = (p + z * z / (2 * games)) / d
    half = z * math.sqrt(p * (1 - p) / games + z * z / (4 * games * games)) / d
    return max(0.0, centre - half), min(1.0, centre + half)


def clearly_outside(n, wins, games):
    """The whole 90% interval of the measured rate lies outside the band: not a matter of luck."""
    lo, hi = band(n)
    a, b = wilson(wins, games)
    return b < lo - 1e-9 or a > hi + 1e-9


def chance_outside(n, games):
    """How likely a level whose true rate is its target measures outside its band in `games` games."""
    t = target(n)
    out = 0.0
    for k in range(games + 1):
        if not inside(n, k / games):
            out += math.comb(games, k) * t ** k * (1 - t) ** (games - k)
    return out


def won_at_pace(game):
    """A game of the level bot as a person would have played it: a win on a timed level counts only when
    its drops at PACE seconds each fit in the clock."""
    if game["ending"] != "won":
        return False
    clock = game.get("MaxTimePlay", 0)
    return clock <= 0 or game["moves"] * PACE <= clock


def judged(levels, games):
    """Per level: (wins, games) with timed levels at a person's pace."""
    out = {}
    for n, s in levels.items():
        mine = games.get(n, [])
        if s.get("MaxTimePlay", 0) > 0 and mine:
            out[n] = (sum(1 for g in mine if won_at_pace(g)), len(mine))
        else:
            out[n] = (s["wins"], s["games"])
    return out
