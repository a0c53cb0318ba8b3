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
cd tests/web
node --test --test-concurrency=1 browser.test.mjs fetch.test.mjs app.test.mjs
