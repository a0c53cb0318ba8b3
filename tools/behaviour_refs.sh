#!/bin/bash
# Records what the game does on a fixed set of games, or compares a build against such a record: a
# refactor of the game layer must leave every figure byte-identical.
#
#   tools/behaviour_refs.sh record DIR    # play the reference games with this checkout, keep them in DIR
#   tools/behaviour_refs.sh compare DIR   # play them again and diff against DIR (exit 1 on a difference)
#   JOBS=3 tools/behaviour_refs.sh ...    # fewer processes (default 5)
#   QUICK=1 tools/behaviour_refs.sh ...   # levels 1-60 only (a few seconds), for a step in between
#
# The games: every level (or 1-60) with two seeds and levels 1-20 with eight, both bot policies, with the
# trace of every drop on a few of them; twenty Classic games with each policy. Timing lines are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
dir="${2:-}"
if [ -z "$dir" ] || { [ "$mode" != record ] && [ "$mode" != compare ]; }; then
    echo "usage: tools/behaviour_refs.sh record|compare DIR" >&2
    exit 2
fi
jobs="${JOBS:-5}"
levels=all
[ -n "${QUICK:-}" ] && levels=1-60
cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target bw_levelbot bw_bot blockwise > /dev/null
out="$dir"
[ "$mode" = compare ] && out="$(mktemp -d)"
mkdir -p "$out"
strip_times() { grep -v -i -E 'seconds|elapsed|took|per second|wall|cpu time' || true; }
json() { python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1])), indent=1, sort_keys=True))' "$1"; }
for policy in search greedy; do
    nice -n 10 build/release/bw_levelbot --levels "$levels" --seeds 2 --seed 1 --policy "$policy" \
        --jobs "$jobs" --quiet --json "$out/levels.json" > /dev/null 2>&1 || true
    json "$out/levels.json" > "$out/levels_${levels}_$policy.txt"
    nice -n 10 build/release/bw_levelbot --levels 1-20 --seeds 8 --seed 101 --policy "$policy" \
        --jobs "$jobs" --quiet --json "$out/levels.json" > /dev/null 2>&1 || true
    json "$out/levels.json" > "$out/levels_1-20x8_$policy.txt"
    rm -f "$out/levels.json"
    nice -n 10 build/release/bw_bot --games 20 --seed 7 --policy "$policy" 2>&1 | strip_times \
        > "$out/classic_$policy.txt" || true
done
# Every drop and the board before it, on a few levels (one process, so the lines keep their order).
nice -n 10 build/release/bw_levelbot --levels 1-12,16,26,50 --seeds 1 --seed 3 --trace --quiet 2>&1 \
    | strip_times > "$out/trace.txt" || true
if [ "$mode" = record ]; then
    echo "recorded in $dir: $(cat "$dir"/*.txt | wc -l) lines"
    exit 0
fi
status=0
for f in "$out"/*.txt; do
    name="$(basename "$f")"
    if ! cmp -s "$f" "$dir/$name"; then
        echo "DIFFERS: $name"
        diff "$dir/$name" "$f" | head -20
        status=1
    fi
done
[ $status -eq 0 ] && echo "identical: $(ls "$out"/*.txt | wc -l) files"
rm -rf "$out"
exit $status
