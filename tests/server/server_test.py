#!/usr/bin/env python3
"""The online boards against a real PostgreSQL this test starts (a cluster of its own in a temp folder,
socket only) and real blockwise-server processes on free loopback ports: genuine runs accepted and ranked;
forged, tampered, repeated, unissued, oversize and unauthenticated submissions refused; a server killed
during a verification, a database restarted under load and a client retrying after a timeout neither lose
an acknowledged score nor count one twice.

  server_test.py --server build/ci/blockwise-server --game build/ci/blockwise [-k NAME]
"""
import argparse
import datetime
import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import runplay  # noqa: E402

from boards_server import PG_BIN, LOCAL_PG  # noqa: E402
import boards_server  # noqa: E402

ARGS = None


class Server(boards_server.Server):
    """One blockwise-server of the build under test on a free port of 127.0.0.1."""

    def __init__(self, db, work, game=None, extra=()):
        super().__init__(ARGS.server, db, work, game or ARGS.game, extra)


class Boards(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="bw-server-test-")
        os.chmod(cls.tmp.name, 0o755)  # the postgres user must reach the cluster when we are root
        cls.pgdir = os.path.join(cls.tmp.name, "pg")
        cls.db = subprocess.run([LOCAL_PG, "start", cls.pgdir], check=True, stdout=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, text=True).stdout.strip()
        cls.work = os.path.join(cls.tmp.name, "verify")
        cls.server = Server(cls.db, cls.work, extra=["--limit-register-per-address", "40"])

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        subprocess.run([LOCAL_PG, "stop", cls.pgdir], check=False)
        cls.tmp.cleanup()

    # ------------------------------------------------------------------ helpers

    def sql(self, query):
        out = subprocess.run([os.path.join(PG_BIN, "psql"), self.db, "-tAc", query], check=True,
                             capture_output=True, text=True).stdout
        return out.strip()

    def register(self, server=None):
        status, body = (server or self.server).call("POST", "/v1/players", {})
        self.assertEqual(status, 201, body)
        return body

    def start(self, player, server=None):
        status, body = (server or self.server).call("POST", "/v1/runs", {"player": player["player"],
                                                                         "token": player["token"]})
        self.assertEqual(status, 201, body)
        return body

    def play(self, run, max_drops=60):
        drops, score, played = runplay.play_classic(ARGS.game, int(run["seed"]), max_drops)
        self.assertEqual(played["seed"], run["seed"])
        return drops, score

    def submission(self, player, run, drops, score):
        return {"player": player["player"], "token": player["token"], "runId": run["runId"], "score": score,
                "drops": drops}

    # ------------------------------------------------------------------ the main path

    def test_genuine_runs_are_accepted_and_ranked(self):
        a, b = self.register(), self.register()
        ra = self.start(a)
        drops, score = self.play(ra)
        self.assertGreater(score, 0)
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(a, ra, drops, score))
        self.assertEqual(status, 200, body)
        self.assertTrue(body["accepted"])
        self.assertEqual(body["score"], score)
        # B plays a shorter game of its own seed: a lower score, ranked under A.
        rb = self.start(b)
        drops_b, score_b = self.play(rb, max_drops=6)
        status, body_b = self.server.call("POST", "/v1/runs/submit", self.submission(b, rb, drops_b, score_b))
        self.assertEqual(status, 200, body_b)
        for board in ("classic", "classic-week"):
            status, view = self.server.call("GET", f"/v1/boards/{board}?top=100&player={b['player']}")
            self.assertEqual(status, 200, view)
            order = [e["player"] for e in view["entries"]]
            self.assertLess(order.index(a["player"]), order.index(b["player"]))
            self.assertEqual(view["you"]["score"], score_b)
            self.assertEqual(next(e["score"] for e in view["entries"] if e["player"] == a["player"]), score)

    def start_daily(self, player, date=None):
        body = {"player": player["player"], "token": player["token"], "board": "daily"}
        if date:
            body["date"] = date
        return self.server.call("POST", "/v1/runs", body)

    def test_daily_runs_replay_their_own_day_and_rank_each_players_first_game(self):
        p, q = self.register(), self.register()
        status, run = self.start_daily(p)
        self.assertEqual(status, 201, run)
        today = run["date"]
        day = datetime.date.fromisoformat(today)
        yesterday = (day - datetime.timedelta(days=1)).isoformat()
        # Other dates are not issued: the day before yesterday, tomorrow, no date at all.
        for date in ((day - datetime.timedelta(days=2)).isoformat(), (day + datetime.timedelta(days=1)).isoformat(),
                     "2027-13-01", "x"):
            status, body = self.start_daily(p, date)
            self.assertEqual(status, 400, (date, body))

        drops, score, played = runplay.play_daily(ARGS.game, today, max_drops=150)
        self.assertEqual(played["seed"], run["seed"])  # the day's seed, the same in game and server
        self.assertEqual((played["date"], played["board"]), (today, "daily"))
        if played["ended"]:
            self.assertTrue(played["counted"], played)
        self.assertGreater(score, 0)
        short, short_score, _ = runplay.play_daily(ARGS.game, today, max_drops=5, world_seed=977)
        self.assertEqual(short, drops[:5])  # two fresh folders deal the same game
        self.assertLess(short_score, score)

        # q's first finished game is the short one; a better game after it does not replace it.
        status, first = self.start_daily(q, today)
        self.assertEqual(status, 201, first)
        self.assertEqual(first["seed"], run["seed"])
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(q, first, short, short_score))
        self.assertEqual((status, body["accepted"], body["board"]), (200, True, "daily:" + today), body)
        status, later = self.start_daily(q, today)
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(q, later, drops, score))
        self.assertEqual((status, body["accepted"]), (200, True), body)

        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score))
        self.assertEqual((status, body["accepted"], body["rank"]), (200, True, 1), body)
        status, view = self.server.call("GET", f"/v1/boards/daily?date={today}&top=100&player={q['player']}")
        self.assertEqual(status, 200, view)
        self.assertEqual(view["board"], "daily:" + today)
        mine = {e["player"]: e["score"] for e in view["entries"]}
        self.assertEqual((mine[p["player"]], mine[q["player"]]), (score, short_score))
        self.assertEqual(view["you"]["score"], short_score)
        # The classic boards do not hold daily games.
        status, classic = self.server.call("GET", f"/v1/boards/classic?top=100&player={p['player']}")
        self.assertIsNone(classic["you"])

        # Yesterday's run is issued on yesterday's seed; today's drops do not replay as its game.
        status, old = self.start_daily(p, yesterday)
        self.assertEqual(status, 201, old)
        self.assertNotEqual(old["seed"], run["seed"])
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, old, drops, score))
        self.assertEqual((status, body["accepted"]), (422, False), body)
        status, view = self.server.call("GET", f"/v1/boards/daily?date={yesterday}&player={p['player']}")
        self.assertIsNone(view["you"])

    # ------------------------------------------------------------------ refusals

    def test_forged_tampered_repeated_and_unissued_runs_are_refused(self):
        p = self.register()
        run = self.start(p)
        drops, score = self.play(run)
        # A forged score: the replay reaches another.
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score + 10))
        self.assertEqual(status, 422, body)
        self.assertIn("the replay scores", body["error"])
        # One submission per run: the honest claim after it is too late.
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score))
        self.assertEqual(status, 409, body)

        cases = []
        # A recording tampered with: one drop moved to a cell where the piece cannot go (onto the first).
        t = self.start(p)
        tdrops, tscore = self.play(t)
        moved = [list(d) for d in tdrops]
        moved[1] = [moved[1][0], moved[0][1], moved[0][2]]
        cases.append(("moved drop", t, moved, tscore, 422))
        # Another game's recording on this run's seed.
        u = self.start(p)
        cases.append(("another seed's drops", u, drops, score, 422))
        # A run id nobody issued, and another player's run.
        cases.append(("unissued run", {"runId": "0" * 32}, drops, score, 404))
        other = self.register()
        cases.append(("another player's run", self.start(other), drops, score, 404))
        for name, r, d, s, expect in cases:
            with self.subTest(name):
                status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, r, d, s))
                self.assertEqual(status, expect, body)
                self.assertIn("error", body)
        self.assertEqual(self.sql(f"SELECT count(*) FROM scores WHERE player_id = {p['player']}"), "0")

    def test_bad_input_gets_a_json_error_with_its_status(self):
        p = self.register()
        run = self.start(p)
        good = self.submission(p, run, [[0, 0, 0]], 1)
        cases = [
            ("bad token", "/v1/runs/submit", dict(good, token="f" * 64), None, 401),
            ("unknown player", "/v1/runs/submit", dict(good, player=10 ** 12), None, 401),
            ("oversize body", "/v1/runs/submit", None, json.dumps(dict(good, pad="x" * 70000)), 413),
            ("too many drops", "/v1/runs/submit", dict(good, drops=[[0, 0, 0]] * 5001), None, 413),
            ("drop off the board", "/v1/runs/submit", dict(good, drops=[[0, 10, 0]]), None, 400),
            ("score not a number", "/v1/runs/submit", dict(good, score="12"), None, 400),
            ("not JSON", "/v1/runs/submit", None, "drops=1", 400),
            ("unknown board", "/v1/runs", {"player": p["player"], "token": p["token"], "board": "x"}, None, 400),
            ("bad token on start", "/v1/runs", {"player": p["player"], "token": "nope"}, None, 401),
        ]
        for name, path, body, raw, expect in cases:
            with self.subTest(name):
                status, answer = self.server.call("POST", path, body, raw=raw)
                self.assertEqual(status, expect, answer)
                self.assertIsInstance(answer.get("error"), str)
        for path, expect in (("/v1/boards/nope", 404), ("/v1/boards/classic?top=x", 400),
                             ("/v1/boards/daily?date=../x", 400), ("/v1/nothing", 404)):
            with self.subTest(path):
                status, answer = self.server.call("GET", path)
                self.assertEqual(status, expect, answer)
                self.assertIsInstance(answer.get("error"), str)
        # The run was never decided by any of that: the real recording still goes through.
        self.assertEqual(self.sql(f"SELECT state FROM runs WHERE id = '{run['runId']}'"), "issued")

    def test_registrations_per_address_are_limited(self):
        with tempfile.TemporaryDirectory() as work:
            s = Server(self.db, work, extra=["--limit-register-per-address", "3"])
            try:
                codes = [s.call("POST", "/v1/players", {})[0] for _ in range(5)]
            finally:
                s.stop()
        self.assertEqual(codes, [201, 201, 201, 429, 429])

    def test_behind_a_proxy_the_limits_count_the_address_it_forwards(self):
        def register(s, forwarded):
            return s.call("POST", "/v1/players", {}, headers={"X-Forwarded-For": forwarded})[0]
        with tempfile.TemporaryDirectory() as work:
            proxied = Server(self.db, work, extra=["--limit-register-per-address", "2", "--behind-proxy"])
            direct = Server(self.db, work, extra=["--limit-register-per-address", "2"])
            try:
                # The proxy's entry is the last one; what a client wrote in front of it does not count.
                codes = [register(proxied, f) for f in ("10.0.0.1", "1.2.3.4, 10.0.0.1", "9.9.9.9, 10.0.0.1",
                                                        "10.0.0.2")]
                # Without the flag the header is the client's word and ignored.
                spoofed = [register(direct, f"10.0.0.{i}") for i in range(3)]
            finally:
                proxied.stop()
                direct.stop()
        self.assertEqual(codes, [201, 201, 429, 201])
        self.assertEqual(spoofed, [201, 201, 429])

    # ------------------------------------------------------------------ expiry

    def age_runs(self, run_ids, days):
        ids = ",".join(f"'{r}'" for r in run_ids)
        self.sql(f"UPDATE runs SET issued_at = now() - interval '{days} days' WHERE id IN ({ids})")

    def test_expired_runs_are_refused_and_pruned_but_decided_ones_stay(self):
        p = self.register()
        kept, refused, unsent, fresh = self.start(p), self.start(p), self.start(p), self.start(p)
        self.assertEqual(kept["expiresInDays"], 30)
        drops, score = self.play(kept)
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, kept, drops, score))
        self.assertEqual(status, 200, body)
        rdrops, rscore = self.play(refused)
        self.age_runs([kept["runId"], refused["runId"], unsent["runId"]], 31)
        self.age_runs([fresh["runId"]], 29)

        # An old issued run is refused for good (410, no retry); an old accepted one still answers a retry.
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, refused, rdrops, rscore))
        self.assertEqual(status, 410, body)
        self.assertIn("expired", body["error"])
        self.assertNotIn("retry", body)
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, kept, drops, score))
        self.assertEqual((status, body["accepted"], body["repeat"]), (200, True, True), body)

        # A server starting up prunes: the old issued runs go, the accepted run, its score and best stay,
        # and so does the run within its days.
        with tempfile.TemporaryDirectory() as work:
            Server(self.db, work, extra=["--run-expiry-days", "30"]).stop()
        states = dict(line.split("|") for line in self.sql(
            "SELECT id, state FROM runs WHERE id IN ('%s')" % "','".join(
                r["runId"] for r in (kept, refused, unsent, fresh))).splitlines())
        self.assertEqual(states, {kept["runId"]: "accepted", fresh["runId"]: "issued"})
        self.assertEqual(self.sql(f"SELECT count(*) FROM scores WHERE run_id = '{kept['runId']}'"), "1")
        self.assertEqual(self.sql(f"SELECT score FROM bests WHERE board_key = 'classic' AND "
                                  f"player_id = {p['player']}"), str(score))
        # Pruned means unknown now, still a final answer.
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, unsent, rdrops, rscore))
        self.assertEqual(status, 404, body)

    def test_a_queued_run_that_expired_leaves_the_queue_and_the_next_goes_through(self):
        p = self.register()
        old, new = self.start(p), self.start(p)
        old_drops, old_score = self.play(old, max_drops=8)
        new_drops, new_score = self.play(new, max_drops=8)
        self.age_runs([old["runId"]], 40)
        # The game's own save: a registered player, two finished runs queued while offline (the expired one
        # first), and a run held for the next game that was fetched long ago.
        def entry(run, drops, score):
            return {"runId": run["runId"], "board": "classic", "seed": run["seed"], "drops": drops,
                    "score": score}
        held = {"runId": "ab" * 16, "seed": "5", "board": "classic", "heldSince": int(time.time()) - 20 * 86400,
                "expiresInDays": 30}
        prefs = {"onlinePlayer": {"s": json.dumps({"player": p["player"], "token": p["token"]})},
                 "onlineQueue": {"s": json.dumps([entry(old, old_drops, old_score),
                                                  entry(new, new_drops, new_score)])},
                 "onlineRun": {"s": json.dumps(held)}}
        with tempfile.TemporaryDirectory() as data:
            with open(os.path.join(data, "prefs.json"), "w") as f:
                json.dump(prefs, f)
            d = runplay.Driver(ARGS.game, ["--online", f"http://127.0.0.1:{self.server.port}"], data_dir=data)
            try:
                s = self.wait_for(d, lambda s: json.loads(s["storage"].get("onlineQueue", "[]")) == [] and
                                  "onlineRun" in s["storage"], "the queue to empty and a fresh run")
                # The held run was let go before it could expire under a game: another was issued.
                self.assertNotEqual(json.loads(s["storage"]["onlineRun"])["runId"], held["runId"])
            finally:
                d.close()
        self.assertEqual(self.sql(f"SELECT state FROM runs WHERE id = '{old['runId']}'"), "issued")
        self.assertEqual(self.sql(f"SELECT state, score FROM runs WHERE id = '{new['runId']}'"),
                         f"accepted|{new_score}")

    # ------------------------------------------------------------------ the game as the client

    def wait_for(self, d, test, what, seconds=30):
        deadline = time.time() + seconds
        while True:
            d.cmd(cmd="advance", seconds=0.1)
            s = d.cmd(cmd="state")
            if test(s):
                return s
            self.assertLess(time.time(), deadline, "waited in vain for " + what)
            time.sleep(0.02)

    def open_board_after_game_over(self, d):
        """Closes the game-over advertisement when one shows, then presses the popup's board button."""
        def pressed(s):
            if "BtnCloseAd" in s["shown"]:
                d.cmd(cmd="press", button="BtnCloseAd")
                return False
            return "ok" in d.cmd(cmd="press", button="ButtonRate")
        self.wait_for(d, pressed, "the game-over popup's board button")

    def test_the_game_submits_its_run_queues_it_offline_and_shows_the_online_board(self):
        with tempfile.TemporaryDirectory() as work:
            first = Server(self.db, work)
            data = os.path.join(work, "game")
            d = runplay.Driver(ARGS.game, ["--online", f"http://127.0.0.1:{first.port}"], data_dir=data)
            try:
                d.cmd(cmd="advance", seconds=3)
                self.wait_for(d, lambda s: "onlineRun" in s["storage"], "an issued run")
                # The server goes away before the game ends: the finished run waits on disk.
                first.stop()
                self.assertTrue(d.cmd(cmd="classic").get("ok"))
                drops, score, run = runplay.play_on(d, max_drops=15)
                if not run["ended"]:  # no loss yet: the game ends through its own lose sequence
                    self.assertTrue(d.cmd(cmd="finish", result="lose").get("ok"))
                    run = self.wait_for(d, lambda s: s["run"]["ended"], "the end of the game")["run"]
                self.assertTrue(run["ended"] and run["runId"], run)
                self.assertEqual((run["drops"], run["score"]), (drops, score))
                s = self.wait_for(d, lambda s: "onlineQueue" in s["storage"], "the queued run")
                self.assertEqual(len(json.loads(s["storage"]["onlineQueue"])), 1)
                self.open_board_after_game_over(d)
                s = self.wait_for(d, lambda s: any(u["name"] == "LeaderboardSourceLocal" and "not answering" in
                                                   u.get("text", "") for u in s["ui"]), "the local board's line")
                d.cmd(cmd="screenshot", file=os.path.join(ARGS.shots or work, "board_local.png"))
            finally:
                d.close()
            # Next start, the server is back (on another port): the queued run goes out once and is ranked.
            second = Server(self.db, work)
            drv = runplay.Driver(ARGS.game, ["--online", f"http://127.0.0.1:{second.port}"], data_dir=data)
            try:
                drv.cmd(cmd="advance", seconds=3)
                self.wait_for(drv, lambda s: json.loads(s["storage"].get("onlineQueue", "[]")) == [],
                              "the queue to empty")
                self.assertEqual(self.sql(f"SELECT state, score FROM runs WHERE id = '{run['runId']}'"),
                                 f"accepted|{score}")
                # The board screen of the next game over now shows the online board.
                self.wait_for(drv, lambda s: "onlineRun" in s["storage"], "the next issued run")
                self.assertTrue(drv.cmd(cmd="classic").get("ok"))
                drv.cmd(cmd="advance", seconds=2)
                self.assertTrue(drv.cmd(cmd="finish", result="lose").get("ok"))
                self.open_board_after_game_over(drv)
                s = self.wait_for(drv, lambda s: any(u["name"] == "LeaderboardYourRank" for u in s["ui"]),
                                  "the online board")
                texts = [u.get("text", "") for u in s["ui"]]
                self.assertTrue(any("checked by the server" in t for t in texts), texts)
                self.assertTrue(any(t.endswith(str(score)) for t in texts if t.startswith("Your rank")), texts)
                drv.cmd(cmd="screenshot", file=os.path.join(ARGS.shots or work, "board_online.png"))
            finally:
                drv.close()
                second.stop()

    def test_the_game_submits_its_counted_daily_game_and_not_a_practice_game(self):
        today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
        with tempfile.TemporaryDirectory() as work:
            server = Server(self.db, work)
            d = runplay.Driver(ARGS.game, ["--online", f"http://127.0.0.1:{server.port}"])
            try:
                d.cmd(cmd="advance", seconds=3)
                s = self.wait_for(d, lambda s: "onlinePlayer" in s["storage"], "a registered player")
                player = json.loads(s["storage"]["onlinePlayer"])["player"]
                self.assertTrue(d.cmd(cmd="daily", date=today).get("ok"))
                drops, score, run = runplay.play_on(d, max_drops=10, daily=True)
                if not run["ended"]:
                    self.assertTrue(d.cmd(cmd="finish", result="lose").get("ok"))
                    run = self.wait_for(d, lambda s: s["daily"]["run"]["ended"], "the end of the game")["daily"]["run"]
                self.assertTrue(run["counted"], run)
                self.wait_for(d, lambda s: self.sql(f"SELECT state, score FROM runs WHERE player_id = {player} "
                                                    "AND board = 'daily'") == f"accepted|{run['score']}",
                              "the daily game on the server")
                # A second game that day is practice: it stays on the device.
                self.assertTrue(d.cmd(cmd="daily", date=today).get("ok"))
                d.cmd(cmd="advance", seconds=2)
                self.assertTrue(d.cmd(cmd="finish", result="lose").get("ok"))
                s = self.wait_for(d, lambda s: s["daily"]["run"]["ended"] and not s["daily"]["run"]["counted"],
                                  "the practice game's end")
                d.cmd(cmd="advance", seconds=3)
                self.assertEqual(json.loads(d.cmd(cmd="state")["storage"].get("onlineQueue", "[]")), [])
                self.assertEqual(self.sql(f"SELECT count(*) FROM runs WHERE player_id = {player} AND board = 'daily'"),
                                 "1")
            finally:
                d.close()
                server.stop()

    def replay_score(self, seed, drops, world_seed):
        """The score the verifier's own script reaches, as the server would run it (other pauses)."""
        d = runplay.Driver(ARGS.game, ["--seed", str(world_seed)])
        try:
            d.cmd(cmd="advance", seconds=3)
            d.cmd(cmd="classic", seed=str(seed))
            d.cmd(cmd="advance", seconds=1)
            for slot, x, y in drops:
                self.assertTrue(d.cmd(cmd="drag", slot=slot, cell=[x, y])["placed"])
                d.cmd(cmd="advance", seconds=0.5)
            d.cmd(cmd="advance", seconds=2)
            return d.cmd(cmd="state")["Score"]
        finally:
            d.close()

    def test_a_game_resumed_after_closing_keeps_its_run(self):
        with tempfile.TemporaryDirectory() as data:
            d = runplay.Driver(ARGS.game, ["--seed", "3"], data_dir=data)
            try:
                d.cmd(cmd="advance", seconds=3)
                d.cmd(cmd="classic", seed="777")
                before, _, _ = runplay.play_on(d, max_drops=5)
                d.cmd(cmd="app", state="background")
            finally:
                d.close()
            # Another process on the same save, another world seed: the Classic game and its run go on.
            d = runplay.Driver(ARGS.game, ["--seed", "99"], data_dir=data)
            try:
                d.cmd(cmd="advance", seconds=3)
                self.assertIn("ok", d.cmd(cmd="press", button="BtnClassic"))
                d.cmd(cmd="advance", seconds=1)
                self.assertEqual(d.cmd(cmd="state")["run"]["drops"], before)
                drops, score, run = runplay.play_on(d, max_drops=25)
            finally:
                d.close()
        self.assertEqual(run["seed"], "777")
        self.assertEqual(drops[:len(before)], before)
        self.assertGreater(len(drops), len(before))
        self.assertEqual(self.replay_score(777, drops, world_seed=12), score)

    # ------------------------------------------------------------------ faults

    def slow_game(self, folder, seconds):
        path = os.path.join(folder, "slow-game.sh")
        with open(path, "w") as f:
            f.write(f"#!/bin/sh\nsleep {seconds}\nexec '{ARGS.game}' \"$@\"\n")
        os.chmod(path, 0o755)
        return path

    def test_server_killed_during_verification_keeps_the_run_open(self):
        p = self.register()
        run = self.start(p)
        drops, score = self.play(run)
        with tempfile.TemporaryDirectory() as work:
            slow = Server(self.db, work, game=self.slow_game(work, 5))
            errors = []

            def submit():
                try:
                    slow.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score), timeout=30)
                except (ConnectionError, http.client.HTTPException) as e:
                    errors.append(e)

            t = threading.Thread(target=submit)
            t.start()
            time.sleep(1.0)  # the verification has begun: the wrapper sleeps before the game starts
            slow.stop(signal.SIGKILL)
            t.join()
        self.assertTrue(errors, "the client should have lost its connection")
        self.assertEqual(self.sql(f"SELECT state FROM runs WHERE id = '{run['runId']}'"), "issued")
        status, body = self.server.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score))
        self.assertEqual(status, 200, body)
        self.assertFalse(body["repeat"])
        self.assertEqual(self.sql(f"SELECT count(*) FROM scores WHERE run_id = '{run['runId']}'"), "1")

    def test_client_retry_after_a_timeout_counts_once(self):
        p = self.register()
        run = self.start(p)
        drops, score = self.play(run)
        with tempfile.TemporaryDirectory() as work:
            slow = Server(self.db, work, game=self.slow_game(work, 1))
            try:
                with self.assertRaises(TimeoutError):
                    slow.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score), timeout=0.3)
                # The server finished the job after the client gave up; the retry gets the same answer.
                deadline = time.time() + 20
                while self.sql(f"SELECT state FROM runs WHERE id = '{run['runId']}'") == "issued":
                    self.assertLess(time.time(), deadline)
                    time.sleep(0.2)
                for _ in range(2):
                    status, body = slow.call("POST", "/v1/runs/submit", self.submission(p, run, drops, score))
                    self.assertEqual(status, 200, body)
                    self.assertTrue(body["accepted"] and body["repeat"])
            finally:
                slow.stop()
        self.assertEqual(self.sql(f"SELECT count(*) FROM scores WHERE run_id = '{run['runId']}'"), "1")

    def test_database_restart_under_load_loses_and_doubles_nothing(self):
        clients, runs_each = 4, 6
        players = [self.register() for _ in range(clients)]
        # Genuine recordings first (the game is played on each issued seed), so the load is the server's.
        work = []
        for p in players:
            for _ in range(runs_each):
                run = self.start(p)
                drops, score = self.play(run, max_drops=20)
                work.append((p, run, drops, score))
        acknowledged, lock = [], threading.Lock()

        def client(jobs):
            for p, run, drops, score in jobs:
                for _ in range(200):
                    try:
                        status, body = self.server.call("POST", "/v1/runs/submit",
                                                        self.submission(p, run, drops, score), timeout=30)
                    except (ConnectionError, http.client.HTTPException, TimeoutError):
                        time.sleep(0.1)
                        continue
                    if status == 200 and body["accepted"]:
                        with lock:
                            acknowledged.append(run["runId"])
                        break
                    self.assertEqual(status, 503, body)  # anything else is a wrong answer
                    self.assertTrue(body.get("retry"))
                    time.sleep(0.1)

        threads = [threading.Thread(target=client, args=(work[i::clients],)) for i in range(clients)]
        for t in threads:
            t.start()
        time.sleep(0.3)
        # The new postmaster must not inherit a pipe of ours, or this call would wait for it to end.
        subprocess.run([LOCAL_PG, "restart", self.pgdir], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for t in threads:
            t.join()
        self.assertEqual(sorted(acknowledged), sorted(r["runId"] for _, r, _, _ in work))
        ids = ",".join(f"'{r}'" for r in acknowledged)
        self.assertEqual(self.sql(f"SELECT count(*), count(DISTINCT run_id) FROM scores WHERE run_id IN ({ids})"),
                         f"{len(work)}|{len(work)}")
        for p in players:
            best = max(s for q, _, _, s in work if q is p)
            self.assertEqual(self.sql(f"SELECT score FROM bests WHERE board_key = 'classic' AND "
                                      f"player_id = {p['player']}"), str(best))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--shots", help="keep the board screenshots in this folder")
    ARGS, rest = parser.parse_known_args()
    if not boards_server.have_postgres():
        print("skipped: no PostgreSQL 15 (tools/deps.sh installs it)")
        return 77
    prog = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
    return 0 if prog.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
