#!/usr/bin/env bash
# Builds the web smoke page (and, if needed, the web libraries), then loads it
# in Debian's headless Chromium through puppeteer-core and checks its
# verdict. Installs chromium and npm from Debian when they are missing; the
# npm packages go into tools/web/test/node_modules (puppeteer-core only: it
# brings no browser of its own).
#
#   tools/web/test/run-smoke.sh [SCREENSHOT]   (default /tmp/web-smoke.png)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
screenshot="${1:-/tmp/web-smoke.png}"

# npm may come with a node from another repository: a command on PATH will do.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
[[ ${#missing[@]} -eq 0 ]] || "$here/../../install-deps.sh" "${missing[@]}"

out="$("$here/../smoke/build.sh" | tail -n 1)"

if [[ ! -f "$here/node_modules/.package-lock.json" ||
      "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >&2)
fi
node "$here/smoke.mjs" "$out" smoke.html "$screenshot"
