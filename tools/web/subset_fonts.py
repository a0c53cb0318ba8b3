#!/usr/bin/python3
"""Cuts the page's fonts down to the characters the game's data and code use, one folder per script.

The game draws only its own texts, so every face keeps those characters plus ASCII and common
punctuation (shaping rules and the glyphs they reach are kept, so Arabic still joins). The texts are
the JSON under assets/ and the texts built into the code (the words table, the built-in strings, the
house ads), so every non-ASCII character of src/ is kept as well. The page packs `base/` with the game
and fetches a script's folder only when the player's language needs it:

  base/  Comfortaa (the rounded face) and Noto Sans (the broader Latin one)
  ar/    Noto Sans Arabic
  ja/ ko/ zh/   one Noto Sans CJK face each (Japanese, Korean, Simplified Chinese), cut from Debian's
                collections (40 MB) into files of their own

usage: subset_fonts.py ASSETS_DIR OUT_DIR [SRC_DIR]
       subset_fonts.py --chars ASSETS_DIR [SRC_DIR]    prints the characters kept (the build keys its cache on it)
"""
import json
import pathlib
import sys

from fontTools import subset

COMFORTAA = pathlib.Path("/usr/share/fonts/truetype/comfortaa")
NOTO = pathlib.Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = pathlib.Path("/usr/share/fonts/opentype/noto")
# (folder, output name, source file, face inside a collection)
FACES = [
    ("base", "Comfortaa-{w}.ttf", COMFORTAA / "Comfortaa-{w}.ttf", 0),
    ("base", "NotoSans-{w}.ttf", NOTO / "NotoSans-{w}.ttf", 0),
    ("ar", "NotoSansArabic-{w}.ttf", NOTO / "NotoSansArabic-{w}.ttf", 0),
    ("ja", "NotoSansCJKjp-{w}.otf", NOTO_CJK / "NotoSansCJK-{w}.ttc", 0),
    ("ko", "NotoSansCJKkr-{w}.otf", NOTO_CJK / "NotoSansCJK-{w}.ttc", 1),
    ("zh", "NotoSansCJKsc-{w}.otf", NOTO_CJK / "NotoSansCJK-{w}.ttc", 2),
]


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
    assets, out = (pathlib.Path(a) for a in sys.argv[1:3])
    src = pathlib.Path(sys.argv[3]) if len(sys.argv) > 3 else assets.parent / "src"
    text = "".join(sorted(game_chars(assets, src)))
    for folder, name, source, index in FACES:
        (out / folder).mkdir(parents=True, exist_ok=True)
        for weight in ("Regular", "Bold"):
            opts = subset.Options()
            opts.font_number = index
            opts.layout_features = ["*"]
            opts.name_IDs = ["*"]
            opts.hinting = False
            opts.notdef_outline = True
            font = subset.load_font(str(source).format(w=weight), opts)
            sub = subset.Subsetter(opts)
            sub.populate(text=text)
            sub.subset(font)
            target = out / folder / name.format(w=weight)
            font.save(str(target))
            print(f"{folder}/{target.name}: {target.stat().st_size // 1024} kB")


if __name__ == "__main__":
    main()
