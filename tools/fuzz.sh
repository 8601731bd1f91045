#!/usr/bin/env bash
# Builds the libFuzzer targets of tools/fuzz/ with clang in their own build
# folder and runs them.
#
#   tools/fuzz.sh build                 build every target
#   tools/fuzz.sh list                  name the targets
#   tools/fuzz.sh run TARGET [SECONDS]  fuzz one target (default 600 s)
#   tools/fuzz.sh all [SECONDS]         fuzz every target in turn
#
# FUZZ_BUILD_DIR (default build-fuzz) holds the build, the growing corpus of
# each target (corpus/TARGET), its log (logs/TARGET.log) and what it found
# (findings/TARGET/). A finding is a file of input bytes; replay it with
# build-fuzz/TARGET FILE. Seeds checked in under tools/fuzz/seeds/TARGET/, or
# written by tools/fuzz/NAME_seeds.py for NAME_fuzz, start each corpus; flags
# of a target's own are in tools/fuzz/TARGET.options.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FUZZ_JOBS:-6}

do_build() {
  tools/install-deps.sh
  tools/install-deps.sh clang libclang-rt-14-dev
  cmake -S tools/fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$build" -j "$jobs"
}

targets() {
  for f in tools/fuzz/*_fuzz.cpp; do basename "$f" .cpp; done
}

run_one() {
  local target=$1 seconds=${2:-600}
  local corpus="$build/corpus/$target" found="$build/findings/$target"
  mkdir -p "$corpus" "$found" "$build/logs"
  [[ -d tools/fuzz/seeds/$target ]] && cp -n tools/fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  # Seeds that are easier made than kept: tools/fuzz/NAME_seeds.py writes them for NAME_fuzz.
  local maker=tools/fuzz/${target%_fuzz}_seeds.py
  [[ -f $maker ]] && python3 "$maker" "$corpus"
  echo "== $target for $seconds s (log: $build/logs/$target.log)"
  local status=0
  # Each target may add flags of its own in tools/fuzz/TARGET.options (one per line).
  local extra=()
  [[ -f tools/fuzz/$target.options ]] && mapfile -t extra < tools/fuzz/"$target".options
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/$target" "$corpus" -max_total_time="$seconds" -artifact_prefix="$found/" \
    -print_final_stats=1 "${extra[@]}" >"$build/logs/$target.log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ +DONE' "$build/logs/$target.log" | tail -3 || true
  if [[ $status -ne 0 ]]; then
    echo "!! $target found a fault (exit $status); see $build/logs/$target.log and $found/" >&2
    return 1
  fi
  echo "   no finding; corpus $(ls "$corpus" | wc -l) inputs"
}

case "${1:-}" in
  build) do_build ;;
  list) targets ;;
  run)
    [[ -n "${2:-}" ]] || { echo "usage: $0 run TARGET [SECONDS]" >&2; exit 2; }
    [[ -x "$build/$2" ]] || do_build
    run_one "$2" "${3:-600}" ;;
  all)
    do_build
    failed=0
    for t in $(targets); do run_one "$t" "${2:-600}" || failed=1; done
    exit $failed ;;
  *) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
