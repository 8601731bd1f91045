#!/usr/bin/env bash
# Builds the third-party libraries of the browser build (zlib, libpng,
# FreeType, SDL2, SDL2_ttf, SDL2_image, SDL2_mixer and the three Bullet
# libraries the game uses) as static WebAssembly libraries, from Debian's own
# source packages and with Debian's emscripten. Emscripten's ports fetch from
# the internet, so none of them is used; apt is the only thing that downloads.
#
# The result goes into a cache outside the clone, one prefix per set of source
# versions, emscripten version and recipe, so a second run only checks the
# stamp. The prefix path is the last line of stdout (and is written to the
# file given with --prefix-file).
#
#   tools/web/build-deps.sh [--prefix-file FILE] [--refresh] [--keep-build]
#
# Environment: TG_WEB_CACHE (default ~/.cache/teeterglide-web), TG_WEB_JOBS
# (default: all cores), TG_WEB_REFRESH=1 (same as --refresh: re-read the
# source package lists even if they are recent).
set -euo pipefail

prefix_file=""
refresh="${TG_WEB_REFRESH:-0}"
keep_build=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --prefix-file) prefix_file="$2"; shift 2 ;;
    --prefix-file=*) prefix_file="${1#*=}"; shift ;;
    --refresh) refresh=1; shift ;;
    --keep-build) keep_build=1; shift ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build-deps: unknown argument: $1" >&2; exit 2 ;;
  esac
done

script_path="$(readlink -f "${BASH_SOURCE[0]}")"
cache="${TG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/teeterglide-web}"
jobs="${TG_WEB_JOBS:-$(nproc)}"
start_s=$SECONDS

log() { echo "build-deps: $*" >&2; }
die() { log "error: $*"; exit 1; }

# Debian source packages built here.
src_pkgs=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer bullet)

# ---------------------------------------------------------------- host tools
need_host=(emscripten dpkg-dev cmake ninja-build make pkg-config xz-utils python3 nodejs)
missing=()
for p in "${need_host[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  # nodejs may come from another repository under the same name; any node
  # on PATH will do for emscripten.
  if [[ " ${missing[*]} " == *" nodejs "* ]] && command -v node >/dev/null; then
    missing=("${missing[@]/nodejs}")
    read -r -a missing <<<"${missing[*]}"
  fi
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  "$(dirname "${BASH_SOURCE[0]}")/../install-deps.sh" "${missing[@]}" || die "could not install: ${missing[*]}"
fi

# Debian's emscripten runs its JS tools with `node` and finds acorn through
# Debian's module folder, which a node from another repository doesn't search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# emcc is a Python program started through `python3` on PATH; a version
# manager's shim there costs a fraction of a second per call, and a CMake
# configure makes hundreds of calls. Debian's python3 is what emscripten is
# packaged for.
[[ -x /usr/bin/python3 ]] && export EMSDK_PYTHON=/usr/bin/python3
# The system cache in /usr/share/emscripten/cache is frozen and holds every
# system library variant this build links, so it is used read-only as it is.
unset EM_CACHE EM_FROZEN_CACHE EMCC_CFLAGS EMMAKEN_CFLAGS

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

# ------------------------------------------------- private apt for deb-src
# The system's apt set-up is left alone: the source lists, their index and the
# apt cache all live under $cache/apt.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" \
  "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
  -o "Dir::Etc::Preferences=$apt_dir/etc/preferences"
  -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Acquire::Languages=none"
  -o "APT::Get::List-Cleanup=true"
)
# apt drops to the _apt user to download, which can't write into a home
# folder; as root, download as root instead of warning about it.
[[ $(id -u) -eq 0 ]] && apt_opts+=(-o "APT::Sandbox::User=root")

write_sources() {
  # Same Debian mirrors and suites as the system's binary lines, as deb-src.
  local codename lines keyring=""
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [[ -n "$codename" ]] || die "no VERSION_CODENAME in /etc/os-release"
  lines="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
             'Identifier: Packages' 'Origin: Debian' 2>/dev/null | sort -u || true)"
  if [[ -z "$lines" ]]; then
    # The system lists may not have been fetched yet, so there is no Origin
    # to go by; take the entries of this release's suites instead.
    lines="$(apt-get indextargets --no-release-info \
               --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' \
             | awk -v c="$codename" '$2 ~ ("^" c "(-updates|-security)?$")' | sort -u)"
  fi
  [[ -n "$lines" ]] || die "found no Debian entry in the system's apt sources"
  [[ -r /usr/share/keyrings/debian-archive-keyring.gpg ]] &&
    keyring=" [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
  # The release itself first: apt fetches a version from the first entry that
  # lists it, and the main archive is the complete one.
  awk -v k="$keyring" '{ r = ($2 ~ /-security$/) ? 2 : ($2 ~ /-updates$/) ? 1 : 0
                         print r " deb-src" k " " $1 " " $2 " " $3 }' <<<"$lines" |
    sort -s -n -k1,1 | cut -d' ' -f2- >"$apt_dir/etc/sources.list.new"
  mv "$apt_dir/etc/sources.list.new" "$apt_dir/etc/sources.list"
}

lists_fresh() {
  # A week-old index still names what the mirror serves, or close to it; a
  # newer security upload then gets picked up on the next refresh.
  [[ -f "$apt_dir/etc/sources.list" ]] || return 1
  compgen -G "$apt_dir/lists/*_Sources*" >/dev/null || return 1
  [[ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*_Sources*' -mtime +7 -print -quit)" ]]
}

if [[ "$refresh" == 1 ]] || ! lists_fresh; then
  write_sources
  log "reading Debian's source package lists"
  if ! apt-get "${apt_opts[@]}" -qq update >&2; then
    # Stale lists still name sources that are in the cache already.
    compgen -G "$apt_dir/lists/*_Sources*" >/dev/null ||
      die "apt-get update (private deb-src lists) failed"
    log "warning: apt-get update failed; going on with the lists from before"
  fi
fi

# Versions of a source package the private lists know, newest first, in
# dpkg's order (epochs and ~ count, which sort -V gets wrong).
src_versions() {
  local all=() v o n
  mapfile -t all < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
    awk -v want="$1" '/^Package: /{p=$2} /^Version: /{ if (p == want) print $2 }' | sort -u)
  for v in "${all[@]}"; do
    n=0
    for o in "${all[@]}"; do dpkg --compare-versions "$o" gt "$v" && n=$((n + 1)); done
    echo "$n $v"
  done | sort -n | cut -d' ' -f2
}

src_root="$cache/src"
mkdir -p "$src_root"
src_dir() { echo "$src_root/${1}_${2//:/_}"; }

# Unpacks a Debian-patched source tree into $src_root, kept between builds.
fetch_source() {
  local p="$1" v="$2" dir dl tree
  dir="$(src_dir "$p" "$v")"
  [[ -f "$dir/.unpacked" ]] && return 0
  rm -rf "$dir" "$dir.dl"
  dl="$dir.dl"
  mkdir -p "$dl"
  if ! (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --only-source "$p=$v" >"$dl/apt.log" 2>&1); then
    cp "$dl/apt.log" "$src_root/${p}.failed.log"
    rm -rf "$dl"
    return 1
  fi
  tree="$(find "$dl" -mindepth 1 -maxdepth 1 -type d | head -1)"
  [[ -n "$tree" ]] || { rm -rf "$dl"; return 1; }
  mv "$tree" "$dir"
  rm -rf "$dl"
  touch "$dir/.unpacked"
}

# Which version of each package to build: the newest one the mirror really
# serves (a security upload can be in the index before its files are on the
# mirror). Worked out once per refresh of the lists, so a cached run neither
# downloads nor asks the network anything.
resolved="$apt_dir/resolved"
if [[ ! -f "$resolved" || "$apt_dir/lists" -nt "$resolved" ]]; then
  t0=$SECONDS
  : >"$resolved.new"
  for p in "${src_pkgs[@]}"; do
    chosen=""
    while read -r v; do
      [[ -n "$v" ]] || continue
      if fetch_source "$p" "$v"; then chosen="$v"; break; fi
      log "warning: could not fetch $p $v ($(grep -m1 -o '[0-9][0-9][0-9] *[A-Z][A-Za-z ]*' \
        "$src_root/${p}.failed.log" || echo "see $src_root/${p}.failed.log")); trying an older version"
    done < <(src_versions "$p")
    [[ -n "$chosen" ]] || die "could not fetch any version of source package $p"
    echo "$p $chosen" >>"$resolved.new"
  done
  mv "$resolved.new" "$resolved"
  log "sources ready in $((SECONDS - t0)) s"
fi

declare -A ver src
while read -r p v; do ver[$p]="$v"; src[$p]="$(src_dir "$p" "$v")"; done <"$resolved"
for p in "${src_pkgs[@]}"; do
  [[ -n "${ver[$p]:-}" && -f "${src[$p]}/.unpacked" ]] || die "source of $p missing (try --refresh)"
done
em_ver="$(dpkg-query -W -f='${Version}' emscripten)"
clang_ver="$(clang-14 --version 2>/dev/null | head -1 || true)"

# ------------------------------------------------------------- the prefix
# The recipe (this script) is part of the key, so a changed flag rebuilds.
recipe_hash="$(sha256sum "$script_path" | cut -c1-12)"
key_text="$(
  echo "emscripten $em_ver"
  echo "clang $clang_ver"
  for p in "${src_pkgs[@]}"; do echo "$p ${ver[$p]}"; done
  echo "recipe $recipe_hash"
)"
key="em${em_ver%%~*}-$(sha256sum <<<"$key_text" | cut -c1-16)"
prefix="$cache/$key"

finish() {
  if [[ -n "$prefix_file" ]]; then
    mkdir -p "$(dirname "$prefix_file")"
    echo "$prefix" >"$prefix_file"
  fi
  echo "$prefix"
  exit 0
}

if [[ -f "$prefix/.stamp" ]]; then
  log "cached: $prefix"
  finish
fi

# ------------------------------------------------------------------ build
build_root="$cache/build/$key"
rm -rf "$prefix" "$build_root"
mkdir -p "$prefix" "$build_root/bin"
logs="$build_root/logs"
mkdir -p "$logs"

emcc --check >"$logs/emcc-check.log" 2>&1 ||
  { cat "$logs/emcc-check.log" >&2; die "emcc does not work"; }
# Checked once above; each of the many compiler runs below need not again.
export EMCC_SKIP_SANITY_CHECK=1

# CMake reads the toolchain file again for each of its hundreds of compile
# checks, and emscripten's file asks `emcc -v` twice and `em-config CACHE`
# once each time. Answer those from here instead.
em_root="$(em-config EMSCRIPTEN_ROOT)"
em_cache_dir="$(em-config CACHE)"
em_v="$(emcc -v 2>&1 >/dev/null || true)"
em_clang="$(sed -n 's/.*clang version \([0-9.]*\).*/\1/p' <<<"$em_v" | head -1)"
em_version="$(sed -n 's/^emcc (.*) \([0-9.]*\).*/\1/p' <<<"$em_v" | head -1)"
[[ -n "$em_clang" && -n "$em_version" ]] || die "cannot read emcc -v"
toolchain="$build_root/emscripten-toolchain.cmake"
cat >"$toolchain" <<TC
set(CMAKE_C_COMPILER_VERSION "$em_clang")
set(CMAKE_CXX_COMPILER_VERSION "$em_clang")
set(EMSCRIPTEN_VERSION "$em_version")
include("$em_root/cmake/Modules/Platform/Emscripten.cmake")
TC
cat >"$build_root/bin/em-config" <<SH
#!/bin/sh
if [ "\$#" = 1 ] && [ "\$1" = CACHE ]; then echo "$em_cache_dir"; exit 0; fi
exec "$(command -v em-config)" "\$@"
SH
chmod +x "$build_root/bin/em-config"
export PATH="$build_root/bin:$PATH"

# Only our prefix is searched for packages (emscripten's toolchain file adds
# its sysroot); pkg-config never looks at the host's .pc files.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
opt="-O2"
cmake_common=(
  -G Ninja
  "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
  -DCMAKE_BUILD_TYPE=Release
  # Keeps emcc from putting its own SDL 1 headers on the include path.
  -DCMAKE_C_FLAGS=-sUSE_SDL=0
  -DCMAKE_CXX_FLAGS=-sUSE_SDL=0
  "-DCMAKE_C_FLAGS_RELEASE=$opt -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=$opt -DNDEBUG"
  "-DCMAKE_INSTALL_PREFIX=$prefix"
  "-DCMAKE_PREFIX_PATH=$prefix"
  "-DCMAKE_FIND_ROOT_PATH=$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_INSTALL_INCLUDEDIR=include
  -DBUILD_SHARED_LIBS=OFF
  # wasm side modules are not used: plain static code is smaller and faster.
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

# step NAME CMD...: runs one build step with its output in a log, shown
# only when the step fails.
step() {
  local name="$1" t=$SECONDS; shift
  if ! "$@" >>"$logs/$name.log" 2>&1; then
    log "$name failed; the end of $logs/$name.log:"
    tail -n 40 "$logs/$name.log" >&2
    return 1
  fi
  log "$name: $((SECONDS - t)) s"
}

cmake_pkg() { # NAME SOURCE_DIR [CMAKE ARGS...]
  local name="$1" srcdir="$2" b="$build_root/$1"; shift 2
  emcmake cmake -S "$srcdir" -B "$b" "${cmake_common[@]}" "$@" &&
    cmake --build "$b" -j "$jobs" &&
    cmake --install "$b"
}

build_zlib() {
  # zlib's CMake project makes a shared and a static libz.a side by side;
  # its own configure script makes just the static one. It builds in place,
  # so in a copy of the tree.
  local b="$build_root/zlib"
  cp -a "${src[zlib]}" "$b"
  (cd "$b" &&
    CFLAGS="$opt -sUSE_SDL=0" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a &&
    emmake make install)
}

build_libpng() {
  cmake_pkg libpng "${src[libpng1.6]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
    "-DZLIB_INCLUDE_DIR=$prefix/include" "-DZLIB_LIBRARY=$prefix/lib/libz.a"
}

build_freetype() {
  # Plain TrueType fonts only: no PNG (colour emoji), HarfBuzz, bzip2 or
  # Brotli (WOFF2); zlib is there anyway for libpng.
  cmake_pkg freetype "${src[freetype]}" \
    -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DZLIB_INCLUDE_DIR=$prefix/include" "-DZLIB_LIBRARY=$prefix/lib/libz.a"
}

build_sdl2() {
  # The emscripten video, audio and event back-ends, with the dummy drivers
  # for headless runs. No threads: the page runs on one thread, and wasm
  # threads need a cross-origin isolated page.
  cmake_pkg sdl2 "${src[libsdl2]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON -DSDL_OFFSCREEN=OFF \
    -DSDL_HIDAPI=OFF -DSDL_CCACHE=OFF -DSDL_WERROR=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON
}

# The satellites write a .pc file only for a shared build; these are for a
# static one, so their dependencies are plain Requires.
write_pc() { # NAME DESCRIPTION VERSION REQUIRES LIBS
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2
Version: $3
Requires: $4
Libs: -L\${libdir} $5
Cflags: -I\${includedir}/SDL2
PC
}

upstream_version() { local v="${ver[$1]#*:}"; echo "${v%%[+-]*}"; }

build_sdl2_ttf() {
  cmake_pkg sdl2_ttf "${src[libsdl2-ttf]}" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF &&
    write_pc SDL2_ttf "TrueType fonts for SDL2, with FreeType" \
      "$(upstream_version libsdl2-ttf)" "sdl2 freetype2" -lSDL2_ttf
}

build_sdl2_image() {
  # PNG through libpng only (loading and IMG_SavePNG), as the desktop build.
  local off=()
  for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$f=OFF")
  done
  cmake_pkg sdl2_image "${src[libsdl2-image]}" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_PNG_SHARED=OFF "${off[@]}" &&
    write_pc SDL2_image "PNG images for SDL2, with libpng" \
      "$(upstream_version libsdl2-image)" "sdl2 libpng16" -lSDL2_image
}

build_sdl2_mixer() {
  # The game makes its own sounds and plays them from memory, so no codec is
  # built but the library-free WAVE one.
  cmake_pkg sdl2_mixer "${src[libsdl2-mixer]}" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON &&
    # By path: emcc takes -lSDL2_mixer to mean its own download-on-demand port.
    write_pc SDL2_mixer "Sound mixing for SDL2 (WAVE only)" \
      "$(upstream_version libsdl2-mixer)" "sdl2" '${libdir}/libSDL2_mixer.a'
}

build_bullet() {
  # Only the three libraries the game links, single precision as Debian's
  # libbullet-dev. Bullet's install rule wants every library it knows, so
  # the three are installed by hand, in Debian's include/bullet layout.
  local s="${src[bullet]}" b="$build_root/bullet" d
  emcmake cmake -S "$s" -B "$b" "${cmake_common[@]}" \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DENABLE_VHACD=OFF \
    -DBULLET2_MULTITHREADING=OFF -DINSTALL_LIBS=OFF || return 1
  cmake --build "$b" -j "$jobs" --target LinearMath BulletCollision BulletDynamics || return 1
  mkdir -p "$prefix/include/bullet" "$prefix/lib/pkgconfig"
  for d in LinearMath BulletCollision BulletDynamics; do
    cp "$b/src/$d/lib$d.a" "$prefix/lib/" || return 1
    (cd "$s/src" && find "$d" -name '*.h' -exec install -D -m 644 '{}' "$prefix/include/bullet/{}" ';')
  done
  install -m 644 "$s/src/btBulletCollisionCommon.h" "$s/src/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
  cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: bullet
Description: Bullet physics: LinearMath, BulletCollision and BulletDynamics
Version: $(upstream_version bullet)
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}/bullet
PC
}

# chain NAME...: builds the named packages one after the other.
chain() {
  local n
  for n in "$@"; do step "$n" "build_$n" || return 1; done
}

# Runs chains side by side and waits for all of them. SDL2's configure is a
# few hundred compiler runs one after the other, so the rest is built beside
# it rather than after it.
parallel_chains() {
  local pids=() spec failed=0 pid
  for spec in "$@"; do
    # shellcheck disable=SC2086
    chain $spec &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return "$failed"
}

t_build=$SECONDS
parallel_chains "sdl2" "zlib libpng freetype bullet" || die "build failed"
parallel_chains "sdl2_ttf" "sdl2_image" "sdl2_mixer" || die "build failed"
log "built in $((SECONDS - t_build)) s"

# -------------------------------------------------------------- the stamp
find "$prefix" -name '*.la' -delete
rm -rf "${prefix:?}/share/man" "${prefix:?}/share/doc" "${prefix:?}/bin"
{
  echo "$key_text"
  echo "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in $((SECONDS - start_s)) s"
} >"$prefix/key.txt"
[[ "$keep_build" == 1 ]] || rm -rf "$build_root"
touch "$prefix/.stamp"

# Tidy the cache: the newest three prefixes stay (other branches may still
# use an older recipe), other build trees and unused sources go.
while read -r old; do
  [[ -n "$old" && "$old" != "$prefix" ]] && rm -rf "$old"
done < <(ls -1td "$cache"/em*-*/ 2>/dev/null | sed 's:/$::' | tail -n +4)
find "$cache/build" -mindepth 1 -maxdepth 1 ! -path "$build_root" -exec rm -rf {} + 2>/dev/null || true
for d in "$src_root"/*/; do
  d="${d%/}"
  grep -qxF "$(basename "$d")" < <(for p in "${src_pkgs[@]}"; do basename "$(src_dir "$p" "${ver[$p]}")"; done) ||
    rm -rf "$d"
done
rm -f "$src_root"/*.failed.log
log "ready in $((SECONDS - start_s)) s: $prefix"
finish
