#!/usr/bin/python3
"""Cuts Noto Sans CJK down to the characters the game's data and code use, for the browser build.

The two collections (regular, bold) hold 40 MB between them; the game shows Japanese, Korean and
Chinese only from its own texts, so each face keeps those characters plus ASCII and common
punctuation. The texts are the JSON under assets/ and the texts built into the code (the words table,
the built-in strings, the house ads), so every non-ASCII character of src/ is kept as well. The output keeps the collection layout the game expects: face 0 Japanese, 1 Korean,
2 Simplified Chinese.

usage: subset_cjk.py ASSETS_DIR FONT_DIR OUT_DIR [SRC_DIR]
       subset_cjk.py --chars ASSETS_DIR [SRC_DIR]    prints the characters kept (the build keys its cache on it)
"""
import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection


def strings_in(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            strings_in(k, out)
            strings_in(v, out)
    elif isinstance(value, list):
        for v in value:
            strings_in(v, out)


def game_chars(assets, src):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update("\u3000\u3001\u3002\u300c\u300d\uff01\uff1f\uff08\uff09\uff1a\u30fb\u2026\u00d7")
    for path in sorted(assets.rglob("*.json")):
        try:
            strings_in(json.loads(path.read_text(encoding="utf-8")), chars)
        except (ValueError, UnicodeDecodeError):
            continue
    for path in sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h", ".in")):
        try:
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
        except UnicodeDecodeError:
            continue
    return chars


def main():
    if sys.argv[1] == "--chars":
        assets = pathlib.Path(sys.argv[2])
        src = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else assets.parent / "src"
        print("".join(sorted(game_chars(assets, src))))
        return
    assets, fonts, out = (pathlib.Path(a) for a in sys.argv[1:4])
    src = pathlib.Path(sys.argv[4]) if len(sys.argv) > 4 else assets.parent / "src"
    chars = game_chars(assets, src)
    text = "".join(sorted(chars))
    out.mkdir(parents=True, exist_ok=True)
    for name in ("NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"):
        faces = []
        for index in range(3):
            opts = subset.Options()
            opts.font_number = index
            opts.layout_features = ["*"]
            opts.name_IDs = ["*"]
            opts.hinting = False
            opts.notdef_outline = True
            font = subset.load_font(str(fonts / name), opts)
            sub = subset.Subsetter(opts)
            sub.populate(text=text)
            sub.subset(font)
            faces.append(font)
        collection = TTCollection()
        collection.fonts = faces
        collection.save(str(out / name))
        print(f"{name}: {len(chars)} characters, {(out / name).stat().st_size // 1024} kB")


if __name__ == "__main__":
    main()
