#!/usr/bin/python3
"""Turns the linked page (build/web-cmake/site) into the site to serve: every file but index.html and the
service worker under a name that carries a hash of its bytes (so a server may let browsers keep it for
good), the app's icons drawn from the game's block sprites, the web app manifest, and index.html with the
list of files its loader fetches. The service worker and the compressed copies are made after this
(web.sh).

usage: package.py SITE_DIR OUT_DIR
"""
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SPRITES = ROOT / "assets" / "sprites"
THEME = "#1d2a5b"
# The home screen's indigo to violet.
TOP, BOTTOM = "#2b2f8f", "#5b2a91"


def hashed(src, out, name=None):
    """Copies src into out as NAME.HASH.EXT; returns the new name."""
    data = src.read_bytes()
    digest = hashlib.sha256(data).hexdigest()[:10]
    name = name or src.name
    stem, dot, ext = name.partition(".")
    target = f"{stem}.{digest}.{ext}" if dot else f"{name}.{digest}"
    (out / target).write_bytes(data)
    return target


def icon_svg(size, maskable):
    """An L-shaped piece of three Classic blocks on the home screen's gradient. The maskable icon fills
    its square (the launcher cuts its own shape) and keeps the piece inside the middle 60 %."""
    cell = size * (0.22 if maskable else 0.27)
    x0 = (size - 2 * cell) / 2
    radius = 0 if maskable else size * 0.18
    blocks = [(0, 0, 2), (1, 0, 4), (0, 1, 1)]
    images = "".join(
        f'<image href="{(SPRITES / f"block_classic_{c}.svg").as_uri()}" x="{x0 + i * cell:.1f}" '
        f'y="{x0 + j * cell:.1f}" width="{cell:.1f}" height="{cell:.1f}"/>' for i, j, c in blocks)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">'
            f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{TOP}"/>'
            f'<stop offset="1" stop-color="{BOTTOM}"/></linearGradient></defs>'
            f'<rect width="{size}" height="{size}" rx="{radius}" fill="url(#g)"/>{images}</svg>')


def draw_icon(size, maskable, target):
    """Rasterises the icon with the browser the build already has (its SVG support is complete)."""
    with tempfile.TemporaryDirectory() as tmp:
        svg = pathlib.Path(tmp) / "icon.svg"
        svg.write_text(icon_svg(size, maskable))
        subprocess.run(["/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                        "--default-background-color=00000000", f"--window-size={size},{size}",
                        f"--user-data-dir={tmp}/profile", f"--screenshot={target}", svg.as_uri()],
                       check=True, capture_output=True, timeout=120)


def main():
    site, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    files = {}
    for key, name in (("js", "blockwise.js"), ("wasm", "blockwise.wasm"), ("data", "blockwise.data")):
        src = site / name
        files[key] = {"url": hashed(src, out), "size": src.stat().st_size}
    # Fonts by the language that needs them: Arabic for ar; one CJK face each for ja, ko, zh.
    (out / "fonts").mkdir(exist_ok=True)
    files["fonts"] = {}
    for folder in sorted(p for p in (site / "fonts").iterdir() if p.is_dir()):
        files["fonts"][folder.name] = [
            {"name": f.name, "url": "fonts/" + hashed(f, out / "fonts"), "size": f.stat().st_size}
            for f in sorted(folder.iterdir()) if f.is_file()]

    icons = []
    with tempfile.TemporaryDirectory() as tmp:
        for size, maskable in ((192, False), (512, False), (512, True)):
            png = pathlib.Path(tmp) / (f"icon-maskable-{size}.png" if maskable else f"icon-{size}.png")
            draw_icon(size, maskable, png)
            icons.append({"src": hashed(png, out), "sizes": f"{size}x{size}", "type": "image/png",
                          "purpose": "maskable" if maskable else "any"})
    manifest = {
        "name": "Blockwise", "short_name": "Blockwise",
        "description": "A relaxing block puzzle: drop pieces, clear rows and columns.",
        "id": "./", "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
        "theme_color": THEME, "background_color": THEME, "icons": icons,
    }
    tmp_manifest = out / "manifest.webmanifest"
    tmp_manifest.write_text(json.dumps(manifest, indent=1, ensure_ascii=False) + "\n")
    manifest_name = hashed(tmp_manifest, out)
    tmp_manifest.unlink()

    page = (site / "index.html").read_text(encoding="utf-8")
    for key, value in (("@FILES@", json.dumps(files, separators=(",", ":"))), ("@MANIFEST@", manifest_name),
                       ("@ICON192@", icons[0]["src"])):
        if key not in page:
            sys.exit(f"package.py: {key} missing from index.html")
        page = page.replace(key, value)
    (out / "index.html").write_text(page, encoding="utf-8")
    total = sum(f["size"] for f in (files["js"], files["wasm"], files["data"]))
    print(f"web: {len(icons)} icons, manifest, {total // 1024} kB of game, fonts for "
          + ", ".join(f"{k} ({sum(f['size'] for f in v) // 1024} kB)" for k, v in files["fonts"].items()))


if __name__ == "__main__":
    main()
