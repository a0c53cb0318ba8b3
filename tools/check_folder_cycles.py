#!/usr/bin/env python3
"""Fails when the folders of src/ include each other in a circle.

Every `#include "folder/..."` in src/<folder>/ is an edge folder -> included folder (platform/sdl and
platform/headless count as one folder, platform). A folder may include any folder below it; two folders
that reach each other, directly or through others, are a cycle and fail the check.

  tools/check_folder_cycles.py            check; lists the edges of every cycle found
  tools/check_folder_cycles.py --counts   also prints every edge with its number of includes

tools/folder_cycles_allowed.txt names the back edges still waiting for their door (a line such as "play -> screens 9": at
most 9 includes; there is none today). Such an edge is left out of the cycle search while it stays at or under its ceiling; it
fails the check when it grows. Lower the ceiling (or drop the line) as includes go through the door.
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent / "src"
ALLOWED = pathlib.Path(__file__).resolve().parent / "folder_cycles_allowed.txt"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.M)


def folder_of(path: pathlib.Path) -> str:
    return path.relative_to(ROOT).parts[0]


def edges():
    counts = collections.Counter()
    files = collections.defaultdict(set)
    for f in sorted(ROOT.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        src = folder_of(f)
        for m in INCLUDE.finditer(f.read_text(encoding="utf-8", errors="replace")):
            dst = m.group(1)
            if dst == src or not (ROOT / dst).is_dir():
                continue
            counts[(src, dst)] += 1
            files[(src, dst)].add(str(f.relative_to(ROOT)))
    return counts, files


def strongly_connected(nodes, succ):
    """Tarjan's algorithm; returns the components with more than one folder."""
    index, low, on, stack, out = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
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
    succ = collections.defaultdict(set)
    nodes = {p.name for p in ROOT.iterdir() if p.is_dir()}
    failed = False
    for (a, b), n in counts.items():
        if (a, b) in ceilings:
            if n > ceilings[(a, b)]:
                print(f"folder edge {a} -> {b} grew to {n} includes (allowed {ceilings[(a, b)]}): "
                      + ", ".join(sorted(files[(a, b)])))
                failed = True
            else:
                print(f"note: {a} -> {b} still has {n} includes waiting for their door")
            continue
        succ[a].add(b)
    if "--counts" in argv:
        for (a, b), n in sorted(counts.items()):
            print(f"{a:>10} -> {b:<10} {n}")
    cycles = strongly_connected(nodes, succ)
    if not cycles:
        print(f"folder cycles: none ({len(counts)} edges, {sum(counts.values())} includes between folders)")
        return 1 if failed else 0
    for comp in cycles:
        print("folder cycle: " + " <-> ".join(comp))
        for (a, b), n in sorted(counts.items()):
            if a in comp and b in comp:
                print(f"  {a} -> {b}: {n} ({', '.join(sorted(files[(a, b)])[:6])}{' ...' if len(files[(a, b)]) > 6 else ''})")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
