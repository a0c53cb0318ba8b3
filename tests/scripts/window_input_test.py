#!/usr/bin/env python3
"""The real SDL window under Xvfb, driven by real X pointer events (xdotool), checked from outside.

A headless run of the same build at the same size says where CLASSIC, the first tray piece, the board
and the pause button are. The window is then pressed there: CLASSIC, a drag of the piece onto the
board, a tap on pause. What happened is read back from outside: the save record in the data folder
(board and score) and a screenshot of the window, whose pixels at the placed cells must differ from
those of empty cells. Without a display run with flags, the game must honour them (a screenshot, not
the demo). Exits 77 (skipped) when Xvfb cannot start here.

usage: window_input_test.py BLOCKWISE_EXE
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
W, H = 540, 960
SEED = "7"
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def seed_save(data_dir):
    # The first-start lesson is over: the game starts straight on a free Classic board.
    os.makedirs(data_dir, exist_ok=True)
    record = {"IsShowTutorialClassic": True}
    with open(os.path.join(data_dir, "prefs.json"), "w") as f:
        json.dump({"fuckyou": {"s": json.dumps(record)}}, f)


def read_save(data_dir):
    try:
        with open(os.path.join(data_dir, "prefs.json")) as f:
            entry = json.load(f)["fuckyou"]
        text = entry["s"] if "s" in entry else base64.b64decode(entry["b"]).decode()
        # The game keeps the record as base64 of its JSON; a hand-seeded one may be the JSON itself.
        return json.loads(text) if text.lstrip().startswith("{") else json.loads(base64.b64decode(text))
    except (OSError, ValueError, KeyError, TypeError):
        return None


def headless_points(exe, tmp):
    """Screen points of the things the window test presses, from a headless run at the same size."""
    data = os.path.join(tmp, "headless")
    seed_save(data)
    script = [
        {"cmd": "advance", "seconds": 6},
        {"cmd": "locate", "name": "BtnClassic"},
        {"cmd": "press", "button": "BtnClassic"},
        {"cmd": "advance", "seconds": 3},
        {"cmd": "locate", "slot": 0},
        {"cmd": "locate", "cell": [4, 5]},
        {"cmd": "locate", "name": "BtnPause"},
        {"cmd": "locate", "cell": [0, 0]},
        {"cmd": "locate", "cell": [9, 9]},
    ]
    out = subprocess.run([exe, "--headless", "--data-dir", data, "--screen", f"{W}x{H}", "--seed", SEED,
                          "--script", "-"], input="\n".join(json.dumps(c) for c in script) + "\n",
                         capture_output=True, text=True, timeout=120)
    replies = [json.loads(l) for l in out.stdout.splitlines() if l.startswith("{")]
    if len(replies) != len(script) or any("error" in r for r in replies):
        print(out.stdout, out.stderr)
        raise SystemExit("the headless run could not locate the buttons")
    pt = lambda r: (round(r["x"]), round(r["y"]))
    return {"classic": pt(replies[1]), "slot0": pt(replies[4]), "target": pt(replies[5]),
            "pause": pt(replies[6]), "cell00": pt(replies[7]), "cell99": pt(replies[8])}


def start_xvfb():
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        return None, None
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "800x1200x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    deadline = time.time() + 10
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        proc.kill()
        return None, None
    return proc, ":" + number.decode().strip()


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True, timeout=20)


def wait_for(pred, seconds, step=0.1):
    deadline = time.time() + seconds
    while time.time() < deadline:
        v = pred()
        if v:
            return v
        time.sleep(step)
    return None


def screenshot(env, wid, path):
    r = subprocess.run(["import", "-window", wid, path], env=env, capture_output=True, timeout=30)
    return r.returncode == 0 and os.path.exists(path)


def pixels(path):
    """The PNG as (width, height, rgb bytes), through ImageMagick's plain PPM."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=30).stdout
    parts = ppm.split(b"\n", 3)  # P6, "w h", maxval, data
    w, h = map(int, parts[1].split())
    return w, h, parts[3]


def rgb(img, x, y):
    w, _, data = img
    i = (y * w + x) * 3
    return tuple(data[i:i + 3])


def no_display_flags(exe, tmp):
    """Asked for a screenshot without any display, the game writes that screenshot (not the demo)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    shot = os.path.join(tmp, "nodisplay.png")
    r = subprocess.run([exe, "--data-dir", os.path.join(tmp, "nodisplay"), "--screenshot", shot, "--lang", "de",
                        "--frames", "5"], env=env, capture_output=True, text=True, timeout=120)
    check(r.returncode == 0 and os.path.exists(shot), "no display: --screenshot is honoured")
    size = subprocess.run(["identify", "-format", "%wx%h", shot], capture_output=True, text=True).stdout
    check(size == "1080x1920", f"no display: the screenshot has the headless size ({size})")
    check(not os.path.exists(os.path.join(tmp, "screenshots")), "no display: the demo did not run instead")


def main():
    exe = os.path.abspath(sys.argv[1])
    tmp = tempfile.mkdtemp(prefix="bw_window_")
    os.chdir(tmp)
    xvfb = None
    game = None
    try:
        no_display_flags(exe, tmp)
        pts = headless_points(exe, tmp)
        xvfb, display = start_xvfb()
        if not xvfb:
            print("SKIPPED: Xvfb (or xdotool) cannot start here; the real-window test needs them "
                  "(tools/deps.sh installs xvfb and xdotool)")
            return SKIP
        # Leak reports of the X and audio libraries at exit are not this test's business.
        env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
        env.pop("WAYLAND_DISPLAY", None)
        data = os.path.join(tmp, "window")
        seed_save(data)
        log = open(os.path.join(tmp, "game.log"), "w")
        game = subprocess.Popen([exe, "--data-dir", data, "--screen", f"{W}x{H}", "--seed", SEED], env=env,
                                stdout=log, stderr=subprocess.STDOUT)
        found = wait_for(lambda: xdo(env, "search", "--onlyvisible", "--name", "^Blockwise$").stdout.split(), 30)
        check(bool(found), "the window opens, titled Blockwise")
        if not found:
            return 1
        wid = found[0]
        geo = xdo(env, "getwindowgeometry", wid).stdout
        check(f"{W}x{H}" in geo, f"the window is {W}x{H} on a desktop that fits it ({geo.split()[-1] if geo else '?'})")

        def click(p):
            xdo(env, "mousemove", "--window", wid, str(p[0]), str(p[1]))
            time.sleep(0.05)
            xdo(env, "mousedown", "1")
            time.sleep(0.08)
            xdo(env, "mouseup", "1")

        # CLASSIC: the home panel animates in, so press until the save says a Classic game was opened.
        def opened():
            click(pts["classic"])
            rec = wait_for(lambda: (read_save(data) or {}).get("CountOpenModeClassic", 0) >= 1, 1.5)
            return rec

        check(bool(wait_for(opened, 40, 0.5)), "a press on CLASSIC opens a Classic game (saved count)")
        time.sleep(2.5)  # the board and the tray come in

        # Drag the first piece onto the middle of the board: down, a slow move, up. On a loaded machine the
        # tray may still be flying in, so a drag that placed nothing is tried again.
        def dragged():
            sx, sy = pts["slot0"]
            tx, ty = pts["target"]
            xdo(env, "mousemove", "--window", wid, str(sx), str(sy))
            time.sleep(0.05)
            xdo(env, "mousedown", "1")
            for i in range(1, 13):
                k = i / 12
                xdo(env, "mousemove", "--window", wid, str(round(sx + (tx - sx) * k)), str(round(sy + (ty - sy) * k)))
                time.sleep(0.03)
            time.sleep(0.1)
            xdo(env, "mouseup", "1")
            return wait_for(lambda: (lambda r: r if r and r.get("CurrentScore", 0) > 0 and sum(r.get("board") or []) > 0
                                     else None)(read_save(data)), 8)

        rec = None
        for _ in range(4):
            rec = dragged()
            if rec:
                break
        check(bool(rec), "after the drop the save record holds placed blocks and a score")
        if rec:
            filled = [i for i, v in enumerate(rec["board"]) if v]
            check(rec["CurrentScore"] >= len(filled), f"score {rec['CurrentScore']} covers the {len(filled)} placed cells")
        time.sleep(0.5)
        shot = os.path.join(tmp, "window.png")
        check(screenshot(env, wid, shot), "a screenshot of the window can be taken")
        if rec and os.path.exists(shot):
            img = pixels(shot)
            (x0, y0), (x9, y9) = pts["cell00"], pts["cell99"]
            step_x, step_y = (x9 - x0) / 9, (y9 - y0) / 9

            def cell_rgb(index):  # board entries are x * 10 + y
                x, y = divmod(index, 10)
                return rgb(img, round(x0 + step_x * x), round(y0 + step_y * y))

            filled = [i for i, v in enumerate(rec["board"]) if v]
            empty = [i for i, v in enumerate(rec["board"]) if not v]
            empty_colours = {cell_rgb(i) for i in empty}
            differs = lambda c: min(sum(abs(a - b) for a, b in zip(c, e)) for e in empty_colours) > 60
            check(all(differs(cell_rgb(i)) for i in filled),
                  "the screenshot shows a block on every placed cell, unlike the empty cells")

        # Pause: the menu drops down over the top of the screen.
        before = pixels(shot) if os.path.exists(shot) else None
        click(pts["pause"])
        time.sleep(1.5)
        shot2 = os.path.join(tmp, "paused.png")
        if before and screenshot(env, wid, shot2):
            after = pixels(shot2)
            changed = sum(1 for i in range(0, len(after[2]), 3 * 97) if after[2][i:i + 3] != before[2][i:i + 3])
            check(changed > 20, f"a tap on pause changes the picture ({changed} sampled pixels changed)")
        game.terminate()
        game.wait(timeout=20)
        log.close()
        with open(os.path.join(tmp, "game.log")) as f:
            text = f.read()
        audio_lines = [l for l in text.splitlines() if "audio" in l.lower()]
        check(len(audio_lines) <= 1, f"at most one line about audio ({len(audio_lines)})")
    finally:
        if game and game.poll() is None:
            game.kill()
        if xvfb:
            xvfb.kill()
        if failures or os.environ.get("BW_KEEP"):
            print("kept for a look:", tmp)
        else:
            shutil.rmtree(tmp, ignore_errors=True)
    print(f"window_input: {0 if failures else 1} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
