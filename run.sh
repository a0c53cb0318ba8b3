#!/usr/bin/env bash
# Builds the release preset and starts the game. Without a display: the headless demo when no flag is
# given, otherwise a headless run with the given flags (e.g. --screenshot shot.png --lang de).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target blockwise
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ $# -eq 0 ]; then
    echo "No display found: running the headless demo instead (screenshots go to ./screenshots/)."
    exec build/release/blockwise --demo screenshots
  fi
  case " $* " in
    *" --screenshot "* | *" --script "* | *" --demo "* | *" --replay "* | *" --check-levels"* | *" --headless "* | \
    *" --help "* | *" -h "*)
      echo "No display found: running headless with your flags."
      exec build/release/blockwise --headless "$@" ;;
  esac
  echo "No display found: running the headless demo with your flags (screenshots go to ./screenshots/)."
  exec build/release/blockwise --demo screenshots "$@"
fi
exec build/release/blockwise "$@"
