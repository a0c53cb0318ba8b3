"""Plays Classic games through the headless driver: a first-fit player that makes genuine run recordings."""
import json
import os
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load_shapes():
    with open(os.path.join(ROOT, "assets", "data", "shapes.json")) as f:
        shapes = json.load(f)["shapes"]
    out = []
    for s in shapes:
        cells = []
        for r, row in enumerate(s["rows"]):
            for c, ch in enumerate(row):
                if ch == "1":
                    cells.append((c - 2, r - 2))
        out.append(cells)
    return out


class Driver:
    def __init__(self, exe, args=(), data_dir=None):
        self.dir = None if data_dir else tempfile.TemporaryDirectory(prefix="bw-runplay-")
        self.p = subprocess.Popen([exe, "--headless", "--script", "-", "--data-dir", data_dir or self.dir.name, *args],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  text=True)

    def cmd(self, **c):
        self.p.stdin.write(json.dumps(c) + "\n")
        self.p.stdin.flush()
        return json.loads(self.p.stdout.readline())

    def close(self):
        try:
            self.cmd(cmd="quit")
        except (BrokenPipeError, ValueError):
            pass
        self.p.stdin.close()
        self.p.wait(timeout=30)
        self.p.stdout.close()
        if self.dir:
            self.dir.cleanup()


def play_classic(exe, seed, max_drops=60):
    """Plays seed's game first-fit until it is lost or max_drops drops; returns (drops, score, run)."""
    d = Driver(exe, ["--seed", str(seed)])
    try:
        d.cmd(cmd="advance", seconds=3)
        assert d.cmd(cmd="classic", seed=str(seed)).get("ok")
        return play_on(d, max_drops)
    finally:
        d.close()


def play_daily(exe, date, max_drops=60, world_seed=1):
    """Plays date's daily game first-fit in a fresh folder; returns (drops, score, run)."""
    d = Driver(exe, ["--seed", str(world_seed)])
    try:
        d.cmd(cmd="advance", seconds=3)
        assert d.cmd(cmd="daily", date=date).get("ok")
        return play_on(d, max_drops, daily=True)
    finally:
        d.close()


def play_on(d, max_drops=60, daily=False):
    """Plays the Classic (or daily) game that driver d has started, first-fit; returns (drops, score, run)."""
    shapes = load_shapes()
    if True:
        d.cmd(cmd="advance", seconds=2)
        for _ in range(max_drops):
            s = d.cmd(cmd="state")
            if s.get("IsFailed"):
                break
            full = {(x, y) for x, col in enumerate(s["grids"]) for y, g in enumerate(col) if g["haveBlockCell"]}
            move = None
            for slot, t in enumerate(s["tray"]):
                if not t["shown"]:
                    continue
                for x in range(10):
                    for y in range(10):
                        cells = [(x + dx, y + dy) for dx, dy in shapes[t["id"]]]
                        if all(0 <= cx < 10 and 0 <= cy < 10 and (cx, cy) not in full for cx, cy in cells):
                            move = (slot, x, y)
                            break
                    if move:
                        break
                if move:
                    break
            if not move:
                break
            r = d.cmd(cmd="drag", slot=move[0], cell=[move[1], move[2]])
            assert r.get("placed"), r
            d.cmd(cmd="advance", seconds=0.6)
        d.cmd(cmd="advance", seconds=1)
        s = d.cmd(cmd="state")
        run = s["daily"]["run"] if daily else s["run"]
        score = run["score"] if run.get("ended") else s["Score"]
        return [list(x) for x in run["drops"]], score, run


if __name__ == "__main__":
    import sys
    drops, score, run = play_classic(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) if len(sys.argv) > 3 else 60)
    print(json.dumps({"drops": drops, "score": score, "seed": run["seed"]}))
