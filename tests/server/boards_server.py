#!/usr/bin/env python3
"""A PostgreSQL cluster of its own (tools/server/local_pg.sh, socket only) and blockwise-server processes on
free loopback ports, for the server's tests and the browser's. As a program it starts one of each, prints

  listening on http://127.0.0.1:PORT
  db postgresql://...

and stops both (and removes the cluster) when its standard input closes:

  boards_server.py --server build/ci/blockwise-server --game build/ci/blockwise [-- server flags...]
"""
import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PG_BIN = "/usr/lib/postgresql/15/bin"
LOCAL_PG = os.path.join(ROOT, "tools", "server", "local_pg.sh")


def have_postgres():
    return os.path.exists(os.path.join(PG_BIN, "initdb"))


class Cluster:
    """A cluster in `folder` (made on first start), reached by URL through its socket."""

    def __init__(self, folder):
        self.folder = folder
        self.url = None

    def start(self):
        self.url = subprocess.run([LOCAL_PG, "start", self.folder], check=True, stdout=subprocess.PIPE,
                                  stdin=subprocess.DEVNULL, text=True).stdout.strip()
        return self.url

    def restart(self):
        # The new postmaster must not inherit a pipe of ours, or this call would wait for it to end.
        subprocess.run([LOCAL_PG, "restart", self.folder], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def stop(self):
        subprocess.run([LOCAL_PG, "stop", self.folder], check=False)

    def sql(self, query):
        out = subprocess.run([os.path.join(PG_BIN, "psql"), self.url, "-tAc", query], check=True,
                             capture_output=True, text=True).stdout
        return out.strip()


class Server:
    """One blockwise-server on a free port of 127.0.0.1."""

    def __init__(self, exe, db, work, game, extra=()):
        self.p = subprocess.Popen([exe, "--db", db, "--port", "0", "--workers", "2", "--work-dir", work,
                                   "--game", game, *extra],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.p.stdout.readline()
        if not line.startswith("listening on http://127.0.0.1:"):
            raise RuntimeError("the server did not start: " + line + self.p.stderr.read())
        self.port = int(line.rsplit(":", 1)[1])
        self.url = f"http://127.0.0.1:{self.port}"

    def call(self, method, path, body=None, timeout=60, raw=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            data = raw if raw is not None else (json.dumps(body) if body is not None else "{}")
            c.request(method, path, body=data if method == "POST" else None,
                      headers={"Content-Type": "application/json", **(headers or {})})
            r = c.getresponse()
            text = r.read().decode()
            return r.status, json.loads(text) if text else None
        finally:
            c.close()

    def stop(self, sig=signal.SIGTERM):
        if self.p.poll() is None:
            self.p.send_signal(sig)
            self.p.wait(timeout=30)
        self.p.stdout.close()
        self.p.stderr.close()


def main():
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("extra", nargs="*", help="more blockwise-server flags (after --)")
    args = parser.parse_args()
    if not have_postgres():
        print("skipped: no PostgreSQL 15 (tools/deps.sh installs it)", flush=True)
        return 77
    with tempfile.TemporaryDirectory(prefix="bw-boards-") as tmp:
        os.chmod(tmp, 0o755)  # the postgres user must reach the cluster when we are root
        cluster = Cluster(os.path.join(tmp, "pg"))
        db = cluster.start()
        try:
            server = Server(args.server, db, os.path.join(tmp, "verify"), args.game, args.extra)
            try:
                print(f"listening on {server.url}\ndb {db}", flush=True)
                sys.stdin.read()  # until whoever started us is done
            finally:
                server.stop()
        finally:
            cluster.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
