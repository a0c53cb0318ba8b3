#!/usr/bin/env bash
# The browser build. `./web.sh build` installs what it needs, builds the libraries once (build/web-deps/) and
# the page into build/web/; `./web.sh serve [PORT]` serves build/web/ on 127.0.0.1; `./web.sh test` runs the
# browser test (Debian's Chromium, touch at 1080x2400) against a fresh build.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs:/usr/lib/nodejs}
JOBS=${BW_WEB_JOBS:-6}

build() {
  tools/web-deps.sh
  local t0=$SECONDS
  emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release >build/web-deps/configure.log 2>&1 || {
    tail -30 build/web-deps/configure.log >&2
    exit 1
  }
  cmake --build build/web-cmake -j "$JOBS" --target blockwise
  rm -rf build/web.new && mkdir -p build/web.new
  cp build/web-cmake/site/index.html build/web-cmake/site/blockwise.{js,wasm,data} build/web.new/
  # The privacy notice opens next to the game's page.
  mkdir -p build/web.new/privacy && cp assets/privacy/privacy.html build/web.new/privacy/
  # Compressed copies for servers that send them as they are (the serve command does).
  for f in build/web.new/blockwise.{js,wasm,data}; do gzip -9 -k -n "$f"; done
  rm -rf build/web && mv build/web.new build/web
  echo "web: build/web/ ready in $((SECONDS - t0)) s (libraries: build/web-deps/times.log)"
  du -b build/web/* | awk '{printf "  %10d  %s\n", $1, $2}'
}

case "${1:-}" in
  build) build ;;
  serve)
    [ -f build/web/index.html ] || build
    exec /usr/bin/python3 tools/web/serve.py build/web "${2:-8080}"
    ;;
  test)
    build
    tools/web/browser-test.sh
    ;;
  *)
    echo "usage: ./web.sh build | serve [PORT] | test" >&2
    exit 2
    ;;
esac
