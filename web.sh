#!/usr/bin/env bash
# The browser build. `./web.sh build` installs what it needs, builds the libraries once (build/web-deps/) and
# the page into build/web/; `./web.sh serve [PORT] [ADDRESS] [--api URL]` serves build/web/ on 127.0.0.1 (or
# ADDRESS, such as 0.0.0.0 for a phone on the local network) and forwards the online boards' /v1/ to URL
# (default http://127.0.0.1:8787, ./server.sh); `./web.sh test` runs the browser tests (Debian's Chromium,
# touch at 1080x2400) against a fresh build, the online boards' one against the native server.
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
  # Hashed names, icons, the manifest and the loader's file list; then the service worker (Workbox, from
  # npm into tools/web/node_modules at build time only).
  /usr/bin/python3 tools/web/package.py build/web-cmake/site build/web.new
  if [ ! -f tools/web/node_modules/workbox-build/package.json ]; then
    (cd tools/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
  # The privacy notice opens next to the game's page.
  mkdir -p build/web.new/privacy && cp assets/privacy/privacy.html build/web.new/privacy/
  node tools/web/make_sw.mjs build/web.new
  # Compressed copies for servers that send them as they are (the serve command does): brotli for the
  # browsers that take it (all current ones over HTTPS and on localhost), gzip for the rest.
  find build/web.new -type f \( -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.html' \
    -o -name '*.webmanifest' -o -name '*.ttf' -o -name '*.otf' \) -print0 |
    xargs -0 -P "$JOBS" -I{} sh -c 'gzip -9 -k -n "{}" && brotli -q 11 -k "{}"'
  rm -rf build/web && mv build/web.new build/web
  echo "web: build/web/ ready in $((SECONDS - t0)) s (libraries: build/web-deps/times.log)"
  (cd build/web && find . -type f ! -name '*.gz' ! -name '*.br' | sort | while read -r f; do
    printf '  %10d raw %10d br  %s\n' "$(stat -c %s "$f")" "$(stat -c %s "$f.br" 2>/dev/null || echo 0)" "${f#./}"
  done)
}

case "${1:-}" in
  build) build ;;
  serve)
    shift
    # The page's online boards (/v1/) go to ./server.sh's address unless --api names another.
    api=(--api http://127.0.0.1:8787)
    pos=()
    while [ $# -gt 0 ]; do
      case "$1" in
        --api) api=(--api "${2:?--api needs an address}"); shift 2 ;;
        *) pos+=("$1"); shift ;;
      esac
    done
    [ -f build/web/index.html ] || build
    exec /usr/bin/python3 tools/web/serve.py build/web "${pos[0]:-8080}" "${pos[1]:-127.0.0.1}" "${api[@]}"
    ;;
  test)
    build
    tools/web/browser-test.sh
    ;;
  *)
    echo "usage: ./web.sh build | serve [PORT] [ADDRESS] [--api URL] | test" >&2
    exit 2
    ;;
esac
