#!/usr/bin/env python3
"""Checks that the folders of src/ include each other only downwards, in the order of docs/architecture.md.

Every folder has a rank; a folder may include folders of a lower rank only (platform/sdl, platform/headless
and platform/web count as one folder, platform, which sits beside the game's folders: it may include engine,
and only app includes it; the server's folder may include engine and data, and nothing includes it). An include that reaches up, or sideways to a folder of the same rank, fails. So
does a member function defined in another folder than the header of its class (a class's members live
with its header; a lower folder reaches a higher one through an interface the higher one implements).

  tools/check_folder_cycles.py            check; prints one line per fault and the counts
  tools/check_folder_cycles.py --counts   also prints every edge with its number of includes

tools/folder_cycles_allowed.txt may name an upward edge still waiting for its door (a line such as
"play -> screens 9": at most 9 includes; there is none today). Such an edge passes while it stays at or under
its ceiling and fails when it grows. Lower the ceiling (or drop the line) as includes go through the door.
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "src"
ALLOWED = pathlib.Path(__file__).resolve().parent / "folder_cycles_allowed.txt"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.M)

# The order of docs/architecture.md: each folder includes only folders before it in its chain.
CHAIN = ["engine", "data", "rules", "services", "play", "screens", "scenes", "app"]
RANK = {name: i for i, name in enumerate(CHAIN)}
# Beside the chain: the folders each of these may include.
BESIDE = {"platform": {"engine"}, "server": {"engine", "data"}}
# Who may include the folders beside the chain.
BESIDE_USERS = {"platform": {"app"}, "server": set()}
# A platform backend may define members of an engine class in place of the engine's own file (the
# browser's web client is the engine's WebClient built over the page's fetch).
DEFINES_FOR = {"platform": {"engine"}}

CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$", re.M)
# A member defined at the start of a line: "Type Class::Member(" or "Class::Class(" (templates and
# namespaces of the class itself are left out).
MEMBER = re.compile(r"^(?![\s#/])(?:[\w:<>,*& ]+?\s+[*&]*)?(\w+)::(~?\w+)\s*\(", re.M)


def folder_of(path: pathlib.Path) -> str:
    return path.relative_to(ROOT).parts[0]


def sources():
    for f in sorted(ROOT.rglob("*")):
        if f.suffix in (".h", ".cpp") and f.is_file():
            yield f


def may_include(src: str, dst: str) -> bool:
    if src in BESIDE:
        return dst in BESIDE[src]
    if dst in BESIDE:
        return src in BESIDE_USERS.get(dst, set())
    if src in RANK and dst in RANK:
        return RANK[dst] < RANK[src]
    return False


def edges():
    counts = collections.Counter()
    files = collections.defaultdict(set)
    for f in sources():
        src = folder_of(f)
        for m in INCLUDE.finditer(f.read_text(encoding="utf-8", errors="replace")):
            dst = m.group(1)
            if dst == src or not (ROOT / dst).is_dir():
                continue
            counts[(src, dst)] += 1
            files[(src, dst)].add(str(f.relative_to(ROOT)))
    return counts, files


def class_homes():
    """Class name -> folders of the headers that declare it (with a body)."""
    homes = collections.defaultdict(set)
    for f in sources():
        if f.suffix != ".h":
            continue
        for m in CLASS.finditer(f.read_text(encoding="utf-8", errors="replace")):
            homes[m.group(1)].add(folder_of(f))
    return homes


def stray_members():
    homes = class_homes()
    out = []
    for f in sources():
        if f.suffix != ".cpp":
            continue
        here = folder_of(f)
        seen = set()
        for m in MEMBER.finditer(f.read_text(encoding="utf-8", errors="replace")):
            cls = m.group(1)
            end = m.string.find("\n", m.end())
            if m.string[m.start():end].rstrip().endswith(";"):
                continue  # a call or a declaration at the left margin, not a definition
            if cls not in homes or here in homes[cls] or (cls, m.group(2)) in seen:
                continue
            if homes[cls] <= DEFINES_FOR.get(here, set()):
                continue
            seen.add((cls, m.group(2)))
            out.append(f"member {cls}::{m.group(2)} defined in {f.relative_to(ROOT)}, "
                       f"its class is declared in {', '.join(sorted(homes[cls]))}/")
    return out


def allowed():
    out = {}
    if ALLOWED.is_file():
        for line in ALLOWED.read_text(encoding="utf-8").splitlines():
            line = line.split("#", 1)[0].strip()
            m = re.fullmatch(r"(\w+)\s*->\s*(\w+)\s+(\d+)", line)
            if m:
                out[(m.group(1), m.group(2))] = int(m.group(3))
    return out


def main(argv):
    counts, files = edges()
    ceilings = allowed()
    faults = 0
    for folder in sorted(p.name for p in ROOT.iterdir() if p.is_dir()):
        if folder not in RANK and folder not in BESIDE:
            print(f"folder {folder}/ has no place in the order; give it one in this check and in docs/architecture.md")
            faults += 1
    for (a, b), n in sorted(counts.items()):
        if may_include(a, b):
            continue
        if (a, b) in ceilings and n <= ceilings[(a, b)]:
            print(f"note: {a} -> {b} still has {n} includes waiting for their door")
            continue
        print(f"upward include {a} -> {b}: {n} ({', '.join(sorted(files[(a, b)]))})")
        faults += 1
    for line in stray_members():
        print(line)
        faults += 1
    if "--counts" in argv:
        for (a, b), n in sorted(counts.items()):
            print(f"{a:>10} -> {b:<10} {n}")
    up = sum(1 for (a, b) in counts if not may_include(a, b))
    print(f"folder order: {len(counts)} edges, {sum(counts.values())} includes between folders, "
          f"{up} upward, {faults} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
