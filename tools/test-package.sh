#!/usr/bin/env bash
# Checks the Debian package the way a user gets it: builds it with CPack, makes a fresh
# Debian 12 root with debootstrap from Debian's mirror, installs the package there with only
# the dependencies its own Depends names (apt resolves them from the mirror; no recommends),
# and runs the program in that root:
#   teeterglide --version
#   teeterglide --headless --frames 60 --game path   (and the tower game)
#   teeterglide --frames 5                            (no display: must fail and name --headless)
#
# Not part of `make test`: it needs root (debootstrap, chroot), the network and a few
# minutes. Usage: sudo tools/test-package.sh [BUILD_DIR]   (default: build)
# DEBIAN_MIRROR overrides the mirror; KEEP_ROOT=1 keeps the root for a look afterwards.
set -euo pipefail

build_dir=${1:-build}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[[ $(id -u) -eq 0 ]] || { echo "run as root (debootstrap and chroot need it)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "needs debootstrap: apt-get install debootstrap" >&2; exit 1; }

step() { printf '\n== %s\n' "$*"; }

step "building the package in $build_dir"
cmake --build "$build_dir" --target teeterglide
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/teeterglide_*_*.deb | head -n 1)
echo "$deb"
dpkg-deb -f "$deb" Depends

root=$(mktemp -d /tmp/teeterglide-root.XXXXXX)
chmod 755 "$root"  # apt downloads as its own user
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  if [[ ${KEEP_ROOT:-0} == 1 ]]; then echo "root kept in $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

step "making a fresh Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
  { tail -n 20 "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

step "installing $(basename "$deb") with its dependencies"
cp "$deb" "$root/tmp/"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" >/dev/null
in_root dpkg -L teeterglide | grep -E 'bin/|\.desktop$|\.svg$'

step "running it there"
in_root teeterglide --version
in_root teeterglide --headless --frames 60 --game path
echo "path: 60 frames, exit $?"
in_root teeterglide --headless --frames 60 --game tower
echo "tower: 60 frames, exit $?"
set +e
message=$(in_root teeterglide --frames 5 2>&1 >/dev/null)
code=$?
set -e
echo "windowed without a display: exit $code: $message"
[[ $code -ne 0 && $message == *--headless* ]] || { echo "expected a failure naming --headless" >&2; exit 1; }
in_root test -s /root/.local/share/teeterglide/preferences.db
echo "save data in /root/.local/share/teeterglide/preferences.db"

step "package test passed"
