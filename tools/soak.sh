#!/usr/bin/env bash
# Soak: the games play themselves headless for a long time (--autoplay) while the
# memory of the process is sampled; then a shorter run of the AddressSanitizer
# build checks for leaks (LeakSanitizer reports at exit and fails the run).
#
#   tools/soak.sh                 200 tower matches, 1,000 path levels, then the leak runs
#   SOAK_MATCHES=20 SOAK_LEVELS=100 tools/soak.sh   (0 leaves that game out)
#   SOAK_LEAK_MATCHES=10 SOAK_LEAK_LEVELS=50   size of the leak runs (0 skips them)
#   SOAK_SEED=N                    the seed of both games (default 1)
#
# Prints, per game: the time, the resident memory after the first tenth of the run,
# at the middle and at the end, and its peak; "flat" when the end is within 10 %
# (at least 4 MB) of the first tenth (the release runs only: AddressSanitizer's
# quarantine grows by design). Exits non-zero on a failed run, growing memory or
# a leak.
set -euo pipefail
cd "$(dirname "$0")/.."
matches=${SOAK_MATCHES:-200}
levels=${SOAK_LEVELS:-1000}
leak_matches=${SOAK_LEAK_MATCHES:-10}
leak_levels=${SOAK_LEAK_LEVELS:-50}
seed=${SOAK_SEED:-1}
jobs=${SOAK_JOBS:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target teeterglide

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

failed=0
# game, count option, count
soak() {
  local game=$1 option=$2 count=$3 binary=$4 label=$5
  local data="$work/$game-$label" out="$work/$game-$label.out" samples="$work/$game-$label.rss"
  mkdir -p "$data"
  : >"$samples"
  local started=$SECONDS
  "$binary" --headless --autoplay --game "$game" "$option" "$count" --seed "$seed" --data-dir "$data" \
    >"$out" 2>"$out.err" &
  local pid=$! peak=0
  while kill -0 "$pid" 2>/dev/null; do
    local now
    now=$(rss_kb "$pid")
    [[ -n "$now" && "$now" != 0 ]] && echo "$now" >>"$samples"
    local high
    high=$(hwm_kb "$pid")
    [[ -n "$high" && "$high" -gt "$peak" ]] && peak=$high
    sleep 0.5
  done
  local status=0
  wait "$pid" || status=$?
  local lines
  lines=$(wc -l <"$out")
  local seconds=$((SECONDS - started))
  if [[ $status -ne 0 ]]; then
    echo "!! $game ($label): exit $status after $seconds s, $lines lines; last errors:" >&2
    tail -20 "$out.err" >&2
    failed=1
    return
  fi
  local n
  n=$(wc -l <"$samples")
  if [[ $n -lt 3 ]]; then
    echo "== $game ($label): $count in $seconds s, $lines lines, peak $((peak / 1024)) MB (too short to sample)"
    return
  fi
  local early middle late
  early=$(sed -n "$((n / 10 + 1))p" "$samples")
  middle=$(sed -n "$((n / 2 + 1))p" "$samples")
  late=$(tail -1 "$samples")
  local allowance=$((early / 10 > 4096 ? early / 10 : 4096))
  local verdict=flat
  if [[ $label != release ]]; then
    # AddressSanitizer keeps freed memory in quarantine (up to 256 MB), so its resident size
    # grows by design; LeakSanitizer's verdict at exit is the exit code.
    verdict="no leak"
  elif [[ $((late - early)) -gt $allowance ]]; then
    verdict=GROWING
    failed=1
  fi
  echo "== $game ($label): $count in $seconds s, $lines lines; resident $((early / 1024)) MB after a tenth," \
    "$((middle / 1024)) MB at the middle, $((late / 1024)) MB at the end, peak $((peak / 1024)) MB: $verdict"
}

[[ $matches -gt 0 ]] && soak tower --matches "$matches" build/teeterglide release
[[ $levels -gt 0 ]] && soak path --levels "$levels" build/teeterglide release

if [[ $leak_matches -gt 0 || $leak_levels -gt 0 ]]; then
  # The flags of the sanitizer build CI runs, in a folder of its own.
  cmake -S . -B build-soak-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
    -DTG_BUILD_BENCH=OFF -DTG_BUILD_TESTS=OFF -DTG_SANITIZE=address,undefined >/dev/null
  cmake --build build-soak-asan -j "$jobs" --target teeterglide
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  [[ $leak_matches -gt 0 ]] && soak tower --matches "$leak_matches" build-soak-asan/teeterglide "LeakSanitizer"
  [[ $leak_levels -gt 0 ]] && soak path --levels "$leak_levels" build-soak-asan/teeterglide "LeakSanitizer"
fi
exit $failed
