#!/usr/bin/env python3
"""The level tools' statistics and fitting: the Wilson interval, wins at a person's pace, limits fitted to
the target and not the band's edge, the casual player's floor, and the finale."""
import json
import os
import sys
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
import curve  # noqa: E402
import pack  # noqa: E402
import rebalance  # noqa: E402


def game(n, ending, moves, limit=0, clock=0):
    return {"level": n, "ending": ending, "moves": moves, "MaxMovePlay": limit, "MaxTimePlay": clock,
            "MovePlay": max(0, limit - moves) if limit else 0, "TimePlay": 0, "seed": 1}


def summary(n, games, limit=0, clock=0, out_of_moves=0):
    wins = sum(1 for g in games if g["ending"] == "won")
    return {"level": n, "games": len(games), "wins": wins, "win_rate": wins / len(games), "MaxMovePlay": limit,
            "MaxTimePlay": clock, "lost": {"no_space": 0, "hazard": 0, "out_of_moves": out_of_moves,
                                           "out_of_time": 0}}


class Statistics(unittest.TestCase):
    def test_wilson_interval(self):
        for wins, games, lo, hi in [(0, 24, 0.0, 0.1013), (24, 24, 0.8987, 1.0), (12, 24, 0.3408, 0.6592),
                                    (7, 8, 0.5888, 0.9715)]:
            a, b = curve.wilson(wins, games)
            self.assertAlmostEqual(a, lo, places=3, msg=(wins, games))
            self.assertAlmostEqual(b, hi, places=3, msg=(wins, games))

    def test_chance_alone_puts_few_levels_outside_at_24_games(self):
        # The band and its one-in-eight rules were chosen so that a pack on target passes by a wide margin.
        expected = sum(curve.chance_outside(n, 24) for n in range(1, 401))
        self.assertLess(expected, 0.04 * 400)

    def test_clearly_outside_needs_the_whole_interval_outside(self):
        n = 150
        lo, _ = curve.band(n)
        # A few games short of the band is luck; none in 24 is not.
        self.assertFalse(curve.clearly_outside(n, round(lo * 24) - 1, 24))
        self.assertTrue(curve.clearly_outside(n, 0, 24))

    def test_a_timed_win_counts_only_at_a_persons_pace(self):
        cases = [(game(1, "won", 50, clock=200), True), (game(1, "won", 51, clock=200), False),
                 (game(1, "won", 80, limit=90), True), (game(1, "lost", 10, clock=200), False)]
        for g, won in cases:
            self.assertEqual(curve.won_at_pace(g), won, g)


class Fitting(unittest.TestCase):
    def test_a_fitted_move_limit_keeps_the_targets_share_of_wins(self):
        n = 157
        games = [game(n, "won", 20 + i, limit=120) for i in range(24)]
        m = rebalance.fitted_moves(n, games)
        kept = sum(1 for g in games if g["moves"] <= m)
        self.assertEqual(kept, round(curve.target(n) * 24))
        self.assertTrue(curve.inside(n, kept / 24))

    def test_a_clock_binding_nobody_comes_down_and_a_short_one_goes_up(self):
        n = 102  # a timed rising level
        easy = [game(n, "won", 10 + i, clock=600) for i in range(24)]
        hard = [game(n, "won", 40 + i, clock=120) for i in range(24)]
        for games, clock in [(easy, 600), (hard, 120)]:
            todo = rebalance.plan({n: summary(n, games, clock=clock)}, {n: games}, None)
            kind, seconds, _ = todo[n]
            self.assertEqual(kind, "seconds")
            paced = [dict(g, MaxTimePlay=seconds) for g in games]
            rate = sum(1 for g in paced if curve.won_at_pace(g)) / 24
            self.assertAlmostEqual(rate, curve.target(n), delta=1.5 / 24)

    def test_a_level_near_its_target_is_left_alone(self):
        n = 157
        k = round(curve.target(n) * 24)
        games = [game(n, "won", 30, limit=60)] * k + [game(n, "lost", 60, limit=60)] * (24 - k)
        self.assertEqual(rebalance.plan({n: summary(n, games, limit=60)}, {n: games}, None), {})

    def test_the_casual_floor_eases_a_level_it_never_wins_but_not_a_late_peak(self):
        strong, casual = {}, {}
        for n in (157, 159):
            k = round(curve.target(n) * 24)
            strong[n] = [game(n, "won", 30, limit=60)] * k + [game(n, "lost", 60, limit=60)] * (24 - k)
            casual[n] = [game(n, "lost", 30, limit=60)] * 24
        todo = rebalance.plan({n: summary(n, g, limit=60) for n, g in strong.items()}, strong,
                              ({n: summary(n, g, limit=60) for n, g in casual.items()}, casual))
        self.assertEqual(todo[157][0], "ease")
        self.assertGreater(todo[157][1], 0)
        self.assertNotIn(159, todo)


class Finale(unittest.TestCase):
    def test_level_400_is_the_hardest_target_of_the_last_hundred(self):
        self.assertTrue(all(curve.target(400) < curve.target(n) for n in range(301, 400)))
        self.assertEqual(pack.role_of(400), "finale")

    def test_the_shipped_finale_meets_every_mechanic_of_its_ten(self):
        with open(os.path.join(ROOT, "assets", "levels", "level_400.json")) as f:
            level = json.load(f)
        codes = {t.get("TypeId", 0) for t in level["ListTile"]}
        # iron box, ghost, watermelon, toxic bomb or rocket, cross and area bombs
        for wanted in ({10}, {4}, {22}, {25, 26}, {15}, {17}):
            self.assertTrue(codes & wanted, wanted)
        self.assertGreaterEqual(sum(1 for k, v in level.items() if k.startswith("CountQuest") and v > 0), 3)

    def test_a_tens_second_level_has_nothing_arriving_unless_its_tuning_asks(self):
        # Level 82 meets rockets beside the iron of its ten; the fourth level of the same ten keeps arriving.
        arriving = ("AutoSpawnBoxIron", "AutoSpawnRocket")
        for n, own, arrives in ((82, {}, False), (82, {"heavy": 1}, True), (84, {}, True)):
            flags = pack.build(n, {n: own})[2]
            self.assertEqual(any(f.startswith(arriving) for f in flags), arrives, (n, own, flags))


if __name__ == "__main__":
    unittest.main()
