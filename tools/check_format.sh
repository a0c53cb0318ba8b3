#!/usr/bin/env bash
# Checks that C++ sources match .clang-format (clang-format --dry-run -Werror); prints the files that do not.
#   tools/check_format.sh              every tracked .h/.cpp under src, tests, tools and bench
#   tools/check_format.sh --changed B  only those changed since git revision B (default origin/main, else main)
#   tools/check_format.sh --fix [...]  rewrites the files in place instead of checking them
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
changed=""
while (($#)); do
  case "$1" in
    --fix) mode=fix ;;
    --changed)
      changed="${2:-}"
      if [ -z "$changed" ]; then
        changed=main
        git rev-parse -q --verify origin/main >/dev/null && changed=origin/main
      else
        shift
      fi
      ;;
    *) echo "usage: $0 [--changed REV] [--fix]" >&2; exit 2 ;;
  esac
  shift
done

CF="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CF" >/dev/null; then
  echo "check_format: $CF not found (apt-get install clang-format)" >&2
  exit 2
fi

if [ -n "$changed" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$changed" -- 'src/*.h' 'src/*.cpp' 'tests/*.h' \
    'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' 'bench/*.h' 'bench/*.cpp')
else
  mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' \
    'bench/*.h' 'bench/*.cpp')
fi
((${#files[@]})) || { echo "check_format: no files"; exit 0; }

if [ "$mode" = fix ]; then
  "$CF" -i --style=file "${files[@]}"
  echo "check_format: formatted ${#files[@]} files"
  exit 0
fi

bad=()
for f in "${files[@]}"; do
  "$CF" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "check_format: ${#bad[@]} of ${#files[@]} files differ from .clang-format (tools/check_format.sh --fix)"
  exit 1
fi
echo "check_format: ${#files[@]} files match .clang-format"
