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
  awk -v k="$keyring" '{ print "deb-src" k " " $1 " " $2 " " $3 }' <<<"$lines" \
    >"$apt_dir/etc/sources.list.new"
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

# Newest version of a source package the private lists know.
src_version() {
  local best="" v
  while read -r v; do
    if [[ -z "$best" ]] || dpkg --compare-versions "$v" gt "$best"; then best="$v"; fi
  done < <(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
           awk '/^Package: /{p=$2} /^Version: /{ if (p == "'"$1"'") print $2 }')
  [[ -n "$best" ]] || die "no source package $1 in the lists (try --refresh)"
  echo "$best"
}

declare -A ver
for p in "${src_pkgs[@]}"; do ver[$p]="$(src_version "$p")"; done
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

# ---------------------------------------------------------------- sources
src_root="$cache/src"
mkdir -p "$src_root"

# Unpacked, Debian-patched source tree of a package, kept between builds.
fetch_source() {
  local p="$1" v="${ver[$1]}" dir="$src_root/${1}_${ver[$1]//:/_}" dl
  if [[ ! -f "$dir/.unpacked" ]]; then
    rm -rf "$dir" "$dir.dl"
    dl="$dir.dl"
    mkdir -p "$dl"
    (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --only-source "$p=$v" >"$dl.log" 2>&1) ||
      { cat "$dl.log" >&2; die "apt-get source $p=$v failed"; }
    local tree
    tree="$(find "$dl" -mindepth 1 -maxdepth 1 -type d | head -1)"
    [[ -n "$tree" ]] || die "apt-get source $p left no tree"
    mv "$tree" "$dir"
    rm -rf "$dl" "$dl.log"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

declare -A src
t0=$SECONDS
for p in "${src_pkgs[@]}"; do src[$p]="$(fetch_source "$p")"; done
log "sources ready in $((SECONDS - t0)) s"
