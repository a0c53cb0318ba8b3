#!/usr/bin/env python3
"""Counts how the rest of the game reaches the play controller, and fails when the singleton spreads.

GameplayControl is the play scene's one controller. The play layer (src/play) works with it directly; the
screens, the scenes and the app reach the game in play through its doors (play/InPlay.h, PlayServices),
and name `GameplayControl::instance` only where no door fits. This prints:

  - the controller's data members, public and private, and the public ones named as private
    (a leading underscore);
  - how many public data members files outside the controller's own are seen to use, by folder
    (a use is `v->Field` or `v.Field` where v names a controller in that file, or
    `GameplayControl::instance->Field`; a reading by name, not by the compiler);
  - the references to `GameplayControl::instance` outside src/play, by folder (src/ and the
    tests and tools beside it).

tools/play_doors_allowed.txt keeps the ceiling of references in src/ outside src/play; the check fails when
the count rises above it (lower the ceiling as references go through a door), and when a public data member
is named as private.

  tools/check_play_doors.py            check and print the counts
  tools/check_play_doors.py --fields   also list every public data member with the files that use it
"""
import collections
import pathlib
import re
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
SRC = TOP / "src"
HEADER = SRC / "play" / "GameplayControl.h"
ALLOWED = pathlib.Path(__file__).resolve().parent / "play_doors_allowed.txt"
INSTANCE = re.compile(r"\bGameplayControl::instance\b")
# A definition of a member at the left margin marks one of the controller's own files.
OWN_MEMBER = re.compile(r"^[^\s/#].*\bGameplayControl::~?\w+\s*\(", re.M)
# Names that hold a controller in a file: "GameplayControl* gc", "const GameplayControl& gc",
# "auto* gc = GameplayControl::instance".
HOLDER = [
    re.compile(r"\bGameplayControl\s*(?:const\s*)?[*&]\s*(\w+)"),
    re.compile(r"\b(\w+)\s*=\s*(?:game::)?GameplayControl::instance\b"),
]


def strip_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def class_body(text: str) -> str:
    start = re.search(r"\bclass\s+GameplayControl\b[^;{]*\{", text)
    if not start:
        sys.exit("check_play_doors: class GameplayControl not found in " + str(HEADER))
    depth, i = 1, start.end()
    while depth and i < len(text):
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return text[start.end():i - 1]


def split_top(s: str, sep: str):
    """Splits at `sep` outside brackets of any kind."""
    out, depth, cur = [], 0, []
    for ch in s:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        if ch == sep and depth == 0:
            out.append("".join(cur))
            cur = []
        else:
            cur.append(ch)
    out.append("".join(cur))
    return out


def statements(body: str):
    """(access, statement) for each declaration at the class's own level; bodies of inline functions and
    initialisers stay inside their statement."""
    access, depth, cur = "private", 0, []
    i = 0
    while i < len(body):
        m = re.match(r"\s*(public|private|protected)\s*:(?!:)", body[i:]) if depth == 0 and not "".join(cur).strip() else None
        if m:
            access = m.group(1)
            i += m.end()
            continue
        ch = body[i]
        cur.append(ch)
        if ch == "{":
            depth += 1
        elif ch == "}":
            depth -= 1
            if depth == 0 and re.search(r"\)\s*(const\s*)?(override\s*)?\{", "".join(cur)):
                yield access, "".join(cur).strip()  # an inline function
                cur = []
        elif ch == ";" and depth == 0:
            yield access, "".join(cur).strip()
            cur = []
        i += 1


def data_members(body: str):
    """(name, access, static) of each data member."""
    out = []
    for access, st in statements(body):
        st = st.rstrip(";").strip()
        if not st or st.startswith(("using ", "friend ", "enum ", "typedef ", "struct ", "class ")):
            continue
        # A function has a parameter list outside template brackets and before any initialiser.
        head = split_top(st, "=")[0]
        flat = re.sub(r"<[^<>]*(<[^<>]*>[^<>]*)*>", "<>", head)
        flat = re.sub(r"\{.*", "", flat, flags=re.S)
        if "(" in flat or "operator" in flat:
            continue
        static = bool(re.match(r"\s*(static|inline static)\b", st))
        for i, part in enumerate(split_top(st, ",")):
            part = split_top(part, "=")[0]
            part = re.sub(r"\{.*", "", part, flags=re.S).strip()
            m = re.search(r"(\w+)\s*(\[[^\]]*\])?\s*$", part)
            if m and (i == 0 or re.fullmatch(r"[*&\s]*\w+\s*(\[[^\]]*\])?", part)):
                out.append((m.group(1), access, static))
    return out


def files():
    for root in (SRC, TOP / "tests", TOP / "tools"):
        for f in sorted(root.rglob("*")):
            if f.suffix in (".h", ".cpp") and f.is_file():
                yield f


def place(f: pathlib.Path) -> str:
    rel = f.relative_to(TOP)
    return "/".join(rel.parts[:2]) if rel.parts[0] == "src" else rel.parts[0]


def main(argv):
    body = class_body(strip_comments(HEADER.read_text(encoding="utf-8")))
    members = [m for m in data_members(body) if not m[2]]  # the singleton and tables are not state
    public = {n for n, a, _ in members if a == "public"}
    underscored = sorted(n for n in public if n.startswith("_"))
    texts = {f: strip_comments(f.read_text(encoding="utf-8", errors="replace")) for f in files()}
    own = {HEADER} | {f for f, t in texts.items() if f.parent == HEADER.parent and OWN_MEMBER.search(t)}

    users = collections.defaultdict(set)  # field -> places using it
    refs = collections.Counter()  # place -> references to the singleton outside src/play
    for f, t in texts.items():
        where = place(f)
        if where != "src/play":
            refs[where] += len(INSTANCE.findall(t))
        if f in own:
            continue
        holders = {"instance", "gc"} | {m.group(1) for rx in HOLDER for m in rx.finditer(t)}
        holders -= {"GameplayControl", "const"}
        access = re.compile(r"\b(?:%s)\s*(?:->|\.)\s*(\w+)" % "|".join(sorted(map(re.escape, holders))))
        for m in access.finditer(t):
            if m.group(1) in public:
                users[m.group(1)].add(f.relative_to(TOP).as_posix())

    def folders(field):
        return {place(TOP / p) for p in users[field]}

    used = [n for n in public if users[n]]
    by_folder = collections.Counter(fo for n in used for fo in folders(n))
    print(f"GameplayControl: {len(members)} data members, {len(public)} public "
          f"({len(underscored)} named as private: {', '.join(underscored) or 'none'})")
    print(f"public data members used outside the controller's own files: {len(used)} "
          f"(by folder: {', '.join(f'{k} {v}' for k, v in sorted(by_folder.items()))})")
    only_play = sorted(n for n in public if not (folders(n) - {"src/play"}))
    print(f"public data members nothing outside src/play uses: {len(only_play)}")
    src_refs = sum(n for k, n in refs.items() if k.startswith("src/"))
    print(f"GameplayControl::instance outside src/play: {src_refs} in src "
          f"({', '.join(f'{k} {v}' for k, v in sorted(refs.items()) if v and k.startswith('src/'))}); "
          f"beside it: {', '.join(f'{k} {v}' for k, v in sorted(refs.items()) if v and not k.startswith('src/'))}")
    if "--fields" in argv:
        for n in sorted(public, key=str.lower):
            print(f"  {n}: {', '.join(sorted(users[n])) or '-'}")
    faults = 0
    if underscored:
        print(f"fault: public data members named as private: {', '.join(underscored)}; move them below "
              f"'private:' (with a named accessor where another file needs them)")
        faults += 1
    ceiling = None
    if ALLOWED.is_file():
        for line in ALLOWED.read_text(encoding="utf-8").splitlines():
            m = re.fullmatch(r"\s*instance outside play\s+(\d+)\s*", line.split("#", 1)[0])
            if m:
                ceiling = int(m.group(1))
    if ceiling is not None and src_refs > ceiling:
        print(f"fault: {src_refs} references to GameplayControl::instance in src/ outside src/play, "
              f"above the ceiling of {ceiling} in {ALLOWED.name}; reach the game through play/InPlay.h")
        faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
