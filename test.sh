#!/usr/bin/env bash
# Builds the sanitizer preset with warnings as errors and runs every test (unit and end-to-end).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "${BW_JOBS:-$(nproc)}"
ctest --preset ci -j "${BW_JOBS:-$(nproc)}"
