"""The difficulty curve the levels are balanced to: a target win rate of the level bot per level and the
band around it that a measured level must fall in.

Every ten levels climb from an easy first level to a peak on the ninth and drop to a breather on the
tenth; the easy end and the peak both sink slowly over the pack, so later tens start harder and peak
harder. Levels 1-10 teach the game and stay easy throughout, 11-40 climb only a little (nearly every one
brings in something new), and the breathers of 41-80 are the ones drawn as breathers.
"""

BAND = 0.25  # how far a measured win rate may stray from its target


# Levels 1-80 were drawn before the tens had a fixed plan; these are their breathers.
BREATHERS = {43, 48, 63, 69, 75}


def is_breather(n):
    return n in BREATHERS if n <= 80 else (n - 1) % 10 == 9


def target(n):
    if n <= 10:
        return 0.95
    pos = (n - 1) % 10
    along = min(1.0, n / 400.0)
    top = 0.95 - 0.10 * along   # first level and breather of a ten
    low = 0.70 - 0.30 * along   # its peak
    if n <= 40:
        low = 0.85  # 11-40 bring in a new item almost every level: a shallow climb only
    if is_breather(n) or (n <= 80 and pos == 9):
        return top
    return top - (top - low) * pos / 8.0


def band(n):
    """(lowest, highest) win rate a level may measure: it must be won at least once, and a level past the
    first hundred that is not a first or a breather must be lost at least once."""
    t = target(n)
    lo = max(0.125, t - BAND)
    hi = min(1.0, t + BAND)
    if n > 100 and (n - 1) % 10 != 0 and not is_breather(n):
        hi = min(hi, 0.875)
    return lo, hi


def inside(n, rate):
    lo, hi = band(n)
    return lo - 1e-9 <= rate <= hi + 1e-9
