#!/usr/bin/env bash
# Fuzzes one target for N minutes: tools/fuzz.sh TARGET [MINUTES]  (targets: save_record storage_file level
# piece_data remote_settings crossads replay daily_record). Builds the clang "fuzz" preset, works on a copy of the seed
# corpus in build/fuzz/corpus/TARGET (new inputs gather there), and leaves any crashing input in
# build/fuzz/findings/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: tools/fuzz.sh TARGET [MINUTES]}"
minutes="${2:-10}"
seeds="tests/fuzz/corpus/$target"
[ -d "$seeds" ] || { echo "no such fuzz target: $target (see tests/fuzz/corpus/)"; exit 2; }
tools/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${BW_JOBS:-4}" --target "fuzz_$target"
corpus="build/fuzz/corpus/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
cp -n "$seeds"/* "$corpus"/
exec "build/fuzz/fuzz_$target" "$corpus" -max_total_time=$((minutes * 60)) \
  -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/"
