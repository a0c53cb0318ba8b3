#!/usr/bin/env bash
# Runs the browser tests (tests/web/*.test.mjs) against build/web/ in Debian's Chromium.
# playwright-core comes from npm into tests/web/node_modules and never downloads a browser of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
export PLAYWRIGHT_BROWSERS_PATH=0
[ -x /usr/bin/chromium ] || { echo "browser test: /usr/bin/chromium missing (tools/web-deps.sh installs it)" >&2; exit 1; }
[ -f build/web/index.html ] || { echo "browser test: build/web/ missing (./web.sh build)" >&2; exit 1; }
if [ ! -f tests/web/node_modules/playwright-core/package.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
# The online boards' test plays in the page against the native server and game: the sanitizer build that
# ./test.sh makes (BW_NATIVE_BUILD=build/release or another folder uses a build made already). Without
# them, or without PostgreSQL, that test says it is skipped.
if [ -z "${BW_NATIVE_BUILD:-}" ]; then
  BW_NATIVE_BUILD=build/ci
  { cmake --preset ci >/dev/null && cmake --build --preset ci -j "${BW_JOBS:-3}" --target blockwise-server >/dev/null; } ||
    echo "browser test: no native blockwise-server built; the online boards' test will be skipped" >&2
fi
case "$BW_NATIVE_BUILD" in /*) ;; *) BW_NATIVE_BUILD="$PWD/$BW_NATIVE_BUILD" ;; esac
export BW_SERVER_EXE="$BW_NATIVE_BUILD/blockwise-server" BW_GAME_EXE="$BW_NATIVE_BUILD/blockwise"
cd tests/web
node --test --test-concurrency=1 browser.test.mjs fetch.test.mjs app.test.mjs boards.test.mjs
