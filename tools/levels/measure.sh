#!/bin/bash
# Measures every level with the strong and the casual player and prints the figures of docs/levels.md.
#
#   tools/levels/measure.sh                 # the measuring seeds (1001-1024): figures, chart and docs/levels.md
#   tools/levels/measure.sh fit             # the fitting seeds (1-48): figures only, then rebalance.py's plan
#   JOBS=3 tools/levels/measure.sh          # fewer processes (default 5)
#   BEFORE=old_figures.json tools/levels/measure.sh   # docs/levels.md also compares with an earlier run
#
# The JSON of both runs lands in build/levels/. Fit limits only on the fitting seeds; the measuring seeds
# judge the result and are never tuned on.
set -euo pipefail
cd "$(dirname "$0")/../.."
which="${1:-measure}"
case "$which" in
measure) seed=1001 seeds=24 ;;
fit) seed=1 seeds=48 ;;
*)
    echo "usage: tools/levels/measure.sh [measure|fit]" >&2
    exit 2
    ;;
esac
jobs="${JOBS:-5}"
out=build/levels
mkdir -p "$out"
cmake --preset release > /dev/null
cmake --build --preset release -j "$jobs" --target bw_levelbot blockwise > /dev/null
build/release/blockwise --check-levels
for policy in search greedy; do
    # Exit code 3 only flags games that got stuck or logged errors; the figures below still hold.
    nice -n 10 build/release/bw_levelbot --seeds "$seeds" --seed "$seed" --policy "$policy" --jobs "$jobs" \
        --epilogue 0 --quiet --json "$out/${which}_$policy.json" > "$out/${which}_$policy.txt" || [ $? -eq 3 ]
done
python3 tools/levels/report.py "$out/${which}_search.json" --greedy "$out/${which}_greedy.json" \
    --json "$out/${which}_figures.json"
if [ "$which" = measure ]; then
    /usr/bin/python3 tools/levels/chart.py "$out/measure_search.json" --greedy "$out/measure_greedy.json"
    python3 tools/levels/levels_doc.py "$out/measure_search.json" --greedy "$out/measure_greedy.json" \
        ${BEFORE:+--before "$BEFORE"}
else
    python3 tools/levels/rebalance.py "$out/fit_search.json" --greedy "$out/fit_greedy.json"
fi
