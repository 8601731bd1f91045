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

# Source package name -> what it provides; the order is the build order.
src_pkgs=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer bullet)

# ---------------------------------------------------------------- host tools
as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
need_host=(emscripten dpkg-dev cmake ninja-build make xz-utils python3 nodejs)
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
  log "installing ${missing[*]}"
  if [[ ${#as_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
    die "need root or sudo to install: ${missing[*]}"
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's emscripten runs its JS tools with `node` and finds acorn through
# Debian's module folder, which a node from another repository doesn't search.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# The system cache in /usr/share/emscripten/cache is frozen and holds every
# system library variant this build links; keep emcc from looking elsewhere.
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
  apt-get "${apt_opts[@]}" -qq update >&2 || die "apt-get update (private deb-src lists) failed"
fi

# Versions of a source package the private lists know, newest first.
src_versions() {
  apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
    awk -v want="$1" '/^Package: /{p=$2} /^Version: /{ if (p == want) print $2 }' |
    sort -u | while read -r v; do
      # dpkg's order, not sort -V's: epochs and ~ count.
      n=0; for o in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
                      awk -v want="$1" '/^Package: /{p=$2} /^Version: /{ if (p == want) print $2 }' | sort -u); do
        dpkg --compare-versions "$o" gt "$v" && n=$((n + 1))
      done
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
    sed 's/^/    /' "$dl/apt.log" >&2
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
      log "warning: the mirror does not serve $p $v; trying an older version"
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
mkdir -p "$prefix" "$build_root"
logs="$build_root/logs"
mkdir -p "$logs"

# Only our prefix is searched for packages (emscripten's toolchain file adds
# its sysroot); pkg-config never looks at the host's .pc files.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
opt="-O2"
cmake_common=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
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
  # its own configure script makes just the static one.
  local b="$build_root/zlib"
  cp -a "${src[zlib]}" "$b"
  cd "$b"
  CFLAGS="$opt" emconfigure ./configure --static --prefix="$prefix" \
    --libdir="$prefix/lib" --includedir="$prefix/include" &&
    emmake make -j "$jobs" libz.a &&
    emmake make install-libs install-data 2>/dev/null ||
    emmake make install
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

build_sdl2_ttf() {
  cmake_pkg sdl2_ttf "${src[libsdl2-ttf]}" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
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
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_PNG_SHARED=OFF "${off[@]}"
}

build_sdl2_mixer() {
  # The game makes its own sounds and plays them from memory, so no codec is
  # built but the library-free WAVE one.
  cmake_pkg sdl2_mixer "${src[libsdl2-mixer]}" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=ON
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
Version: ${ver[bullet]%%+*}
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}/bullet
PC
}

t_build=$SECONDS
step zlib build_zlib
step libpng build_libpng
step freetype build_freetype
step sdl2 build_sdl2
step sdl2_ttf build_sdl2_ttf
step sdl2_image build_sdl2_image
step sdl2_mixer build_sdl2_mixer
step bullet build_bullet
log "built in $((SECONDS - t_build)) s"
