#!/usr/bin/env bash
# Plays the browser build in Debian's headless Chromium (tools/web/test/page-tests.mjs).
# Installs chromium and npm from Debian when they are missing; the npm packages go into
# tools/web/test/node_modules (puppeteer-core only: it brings no browser of its own).
#
#   tools/web/test/run-page-tests.sh BUILD_DIR [NAME_PART]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(cd "${1:?usage: run-page-tests.sh BUILD_DIR [NAME_PART]}" && pwd)"
shift

# npm may come with a node from another repository: a command on PATH will do.
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
[[ ${#missing[@]} -eq 0 ]] || "$here/../../install-deps.sh" "${missing[@]}"
if [[ ! -f "$here/node_modules/.package-lock.json" ||
      "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]]; then
  (cd "$here" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >&2)
fi
exec node "$here/page-tests.mjs" "$dir" "$@"
