#!/usr/bin/env python3
"""Load test of the online boards on loopback: many clients registering, starting, submitting and reading.

Starts its own PostgreSQL cluster (tools/server/local_pg.sh, in a temp folder) and blockwise-server, plays
genuine games for the runs first (the game on each issued seed, so the timed part is the server's work),
then runs the timed phase: CLIENTS threads submit every run and read the board in between. Bounded by
--runs and --seconds. One phase per board (--boards classic,daily): daily runs are all on the day's seed
and are read from the day's board. Prints the figures docs/server.md quotes.

  tools/server/load_test.py --server build/release/blockwise-server --game build/release/blockwise \\
      --workers 1,2,4 --runs 120 --clients 16
"""
import argparse
import concurrent.futures
import http.client
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "server"))
import runplay  # noqa: E402

LOCAL_PG = os.path.join(HERE, "local_pg.sh")


def call(port, method, path, body=None):
    c = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    try:
        c.request(method, path, body=json.dumps(body) if body is not None else None,
                  headers={"Content-Type": "application/json"})
        r = c.getresponse()
        return r.status, json.loads(r.read() or b"null")
    finally:
        c.close()


def pct(values, p):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]


def cpu_seconds(pid):
    """CPU seconds of a process and of its children it has waited for (the server and its replays)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    own = (int(fields[11]) + int(fields[12])) / tick
    children = (int(fields[13]) + int(fields[14])) / tick
    return own, children


def start_server(args, db, work, workers):
    p = subprocess.Popen([args.server, "--db", db, "--port", "0", "--workers", str(workers), "--work-dir", work,
                          "--game", args.game, "--limit-submits-per-address", "0", "--limit-register-per-address",
                          "0", "--limit-runs-per-player", "0", "--limit-submits-per-player", "0"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    port = int(p.stdout.readline().rsplit(":", 1)[1])
    return p, port


def phase(args, port, srv, workers, kind, players, reg, t0):
    """Issues --runs runs of the board `kind` (classic or daily), plays them, then times their submission
    by --clients clients with a board read after each, then a burst of board reads alone."""
    runs = []
    for i in range(args.runs):
        p = players[i % len(players)]
        status, r = call(port, "POST", "/v1/runs", {"player": p["player"], "token": p["token"],
                                                    "board": kind})
        assert status == 201, r
        runs.append((p, r))

    def play(i):
        _, r = runs[i]
        if kind == "classic":
            return runplay.play_classic(args.game, int(r["seed"]), args.max_drops)
        # Everyone is dealt the day's pieces, and the first-fit player plays them alike: games
        # of different lengths stand for players who lose at different points.
        return runplay.play_daily(args.game, r["date"], min(args.max_drops, 15 + (i * 13) % 50))

    # The games themselves, played in parallel (client-side work, not timed).
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as ex:
        plays = list(ex.map(play, range(len(runs))))
    board = f"/v1/boards/{kind}?" + (f"date={runs[0][1]['date']}&" if kind == "daily" else "")
    drops_total = sum(len(d) for d, _, _ in plays)
    setup = time.time() - t0

    submit_lat, read_lat, refused = [], [], []
    lock = threading.Lock()
    jobs = list(zip(runs, plays))
    deadline = time.time() + args.seconds
    own0, kids0 = cpu_seconds(srv.pid)
    t_start = time.time()

    def client(part):
        for (p, r), (drops, score, _) in part:
            if time.time() > deadline:
                return
            a = time.time()
            status, body = call(port, "POST", "/v1/runs/submit",
                                {"player": p["player"], "token": p["token"], "runId": r["runId"],
                                 "score": score, "drops": drops})
            b = time.time()
            status2, _ = call(port, "GET", f"{board}top=10&player={p['player']}")
            c = time.time()
            with lock:
                submit_lat.append(b - a)
                read_lat.append(c - b)
                if status != 200 or status2 != 200:
                    refused.append((status, body))

    threads = [threading.Thread(target=client, args=(jobs[i::args.clients],)) for i in range(args.clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    elapsed = time.time() - t_start
    done = len(submit_lat)
    own1, kids1 = cpu_seconds(srv.pid)
    # A read-only burst: board reads alone, many clients.
    pure_reads = []

    def reader(n):
        for _ in range(n):
            p = players[len(pure_reads) % len(players)]
            a = time.time()
            call(port, "GET", f"{board}top=10&player={p['player']}")
            with lock:
                pure_reads.append(time.time() - a)

    t1 = time.time()
    rts = [threading.Thread(target=reader, args=(args.reads // args.clients,)) for _ in range(args.clients)]
    for t in rts:
        t.start()
    for t in rts:
        t.join()
    read_elapsed = time.time() - t1
    return {
        "workers": workers,
        "board": kind,
        "submitted": done,
        "refused": len(refused),
        "drops_per_run": round(drops_total / max(1, len(plays)), 1),
        "verifications_per_s": round(done / elapsed, 1),
        "verifications_per_s_per_worker": round(done / elapsed / workers, 1),
        "replay_cpu_ms_each": round((kids1 - kids0) / max(1, done) * 1000, 1),
        "verifications_per_cpu_s": round(done / max(1e-9, kids1 - kids0), 1),
        "server_cpu_ms_per_submit": round((own1 - own0) / max(1, done) * 1000, 2),
        "submit_p50_ms": round(pct(submit_lat, 50) * 1000, 1),
        "submit_p99_ms": round(pct(submit_lat, 99) * 1000, 1),
        "read_under_load_p50_ms": round(pct(read_lat, 50) * 1000, 1),
        "read_under_load_p99_ms": round(pct(read_lat, 99) * 1000, 1),
        "reads_alone_per_s": round(len(pure_reads) / read_elapsed, 1),
        "read_alone_p50_ms": round(pct(pure_reads, 50) * 1000, 1),
        "read_alone_p99_ms": round(pct(pure_reads, 99) * 1000, 1),
        "register_p50_ms": round(statistics.median(reg) * 1000, 1),
        "setup_s": round(setup, 1),
        "refused_first": refused[:3],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--workers", default="1,2,4")
    ap.add_argument("--runs", type=int, default=120)
    ap.add_argument("--clients", type=int, default=16)
    ap.add_argument("--players", type=int, default=40)
    ap.add_argument("--max-drops", type=int, default=400, help="length of the games played (first-fit ends sooner)")
    ap.add_argument("--seconds", type=float, default=60, help="the timed phase stops after this")
    ap.add_argument("--reads", type=int, default=400, help="board reads in the read-only phase")
    ap.add_argument("--boards", default="classic,daily", help="the phases, one per board: classic, daily")
    args = ap.parse_args()

    tmp = tempfile.TemporaryDirectory(prefix="bw-load-")
    os.chmod(tmp.name, 0o755)
    pg = os.path.join(tmp.name, "pg")
    db = subprocess.run([LOCAL_PG, "start", pg], check=True, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                        text=True).stdout.strip()
    results = {}
    try:
        for workers in [int(w) for w in args.workers.split(",")]:
            srv, port = start_server(args, db, os.path.join(tmp.name, f"verify{workers}"), workers)
            try:
                t0 = time.time()
                players = []
                reg = []
                for _ in range(args.players):
                    a = time.time()
                    status, p = call(port, "POST", "/v1/players", {})
                    reg.append(time.time() - a)
                    assert status == 201, p
                    players.append(p)
                for kind in args.boards.split(","):
                    results[(workers, kind)] = phase(args, port, srv, workers, kind, players, reg, t0)
                    print(json.dumps(results[(workers, kind)]), flush=True)
            finally:
                srv.terminate()
                srv.wait(timeout=30)
                srv.stdout.close()
    finally:
        subprocess.run([LOCAL_PG, "stop", pg], check=False)
        tmp.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
