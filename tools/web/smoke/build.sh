#!/usr/bin/env bash
# Builds the smoke test page (smoke.html, .js, .wasm) against the prefix of
# tools/web/build-deps.sh, with the subset bold font embedded.
#
#   tools/web/smoke/build.sh [OUT_DIR]    (default: $TG_WEB_CACHE/smoke)
#
# Prints OUT_DIR as the last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${TG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/teeterglide-web}"
out="${1:-$cache/smoke}"

prefix="$("$here/../build-deps.sh" | tail -n 1)"
mkdir -p "$out/fonts"
"$here/../subset-fonts.sh" "$out/fonts" >&2

# Same set-up as build-deps.sh: Debian's python3 and node modules for emcc.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
pkgs=(sdl2 SDL2_ttf SDL2_image SDL2_mixer bullet)
read -r -a cflags <<<"$(pkg-config --cflags "${pkgs[@]}")"
read -r -a libs <<<"$(pkg-config --static --libs "${pkgs[@]}")"

web_flags=(
  # Our own SDL2 from the prefix, not emscripten's built-in SDL 1 emulation
  # (whose headers emcc otherwise puts on the include path, too).
  -sUSE_SDL=0
  # SDL2's audio and event code call these JS helpers from inline JS, where
  # the linker can't see them; emcc's own SDL2 port adds them the same way.
  '-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]'
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  # Debian's emcc 3.1.6 calls its HTML minifier with a malformed argument
  # list and fails; the page is small, so it stays as written.
  -sMINIFY_HTML=0
  --shell-file "$here/shell.html"
  --embed-file "$out/fonts/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
)
t=$SECONDS
em++ -std=c++20 -O2 -Wall -sUSE_SDL=0 "${cflags[@]}" -c "$here/smoke.cpp" -o "$out/smoke.o"
em++ -O2 "$out/smoke.o" "${libs[@]}" "${web_flags[@]}" -o "$out/smoke.html"
rm -f "$out/smoke.o"
echo "smoke: built in $((SECONDS - t)) s" >&2
for f in smoke.js smoke.wasm; do
  printf 'smoke: %-11s %8d bytes, %8d gzipped\n' "$f" "$(wc -c <"$out/$f")" \
    "$(gzip -9 -n -c "$out/$f" | wc -c)" >&2
done
echo "$out"
