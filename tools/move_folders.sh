#!/usr/bin/env bash
# Reproduces the folder moves that make src/ include one way: board/ and items/ become one play/ folder
# (Grid and GameplayControl each in one folder), and the play layer's door PlayServices is implemented in
# screens/, above the play layer. Only moves and path rewrites: run it on a clean tree, build, commit.
#   tools/move_folders.sh          move and rewrite
#   tools/move_folders.sh --dry    print what would move
set -euo pipefail
cd "$(dirname "$0")/.."

dry=0
[ "${1:-}" = --dry ] && dry=1
run() { if ((dry)); then echo "$*"; else "$@"; fi; }

if [ -d src/board ] || [ -d src/items ]; then
  run mkdir -p src/play
  for f in $(git ls-files src/board src/items); do
    run git mv "$f" "src/play/$(basename "$f")"
  done
fi
if [ -f src/play/PlayServices.cpp ] || ((dry)); then
  run git mv src/play/PlayServices.cpp src/screens/PlayServices.cpp
fi
((dry)) && exit 0

# Include paths and the file names in comments and docs: board/X.h, items/X.cpp -> play/X.h, play/X.cpp.
mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' \
  'bench/*.h' 'bench/*.cpp' 'docs/*.md' README.md)
sed -i -E 's#src/(board|items)/#src/play/#g; s#(^|[^A-Za-z0-9_/.])(board|items)/([A-Za-z0-9_]+\.(h|cpp))#\1play/\3#g' \
  "${files[@]}"
# The door's implementation now sits in screens/.
sed -i -E 's#play/PlayServices\.cpp#screens/PlayServices.cpp#g' "${files[@]}"
# The build's list of game folders.
sed -i -E 's#src/board/\*\.cpp src/items/\*\.cpp#src/play/*.cpp#; s#^(\# Game: data, rules, )board, items#\1play#' \
  CMakeLists.txt
git add -A src tests tools bench docs README.md CMakeLists.txt
echo "moved; now build, run the tests and commit"
