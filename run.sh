#!/usr/bin/env bash
# Builds the release preset and starts the game; without a display it renders the headless demo instead.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target blockwise
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless demo instead (screenshots go to ./screenshots/)."
  exec build/release/blockwise --demo screenshots "$@"
fi
exec build/release/blockwise "$@"
