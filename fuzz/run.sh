#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs every target
# for the given number of seconds, all at once, each on a work corpus of its
# own seeded from fuzz/corpus/<target>/ (which stays untouched).
#   fuzz/run.sh SECONDS [TARGET...]
# TCH_FUZZ_BUILD names another build directory.
# The readers of files (route files, norm tables, measurements, the CLI) are tried with
# inputs up to 4 MiB, so that megabyte fields and lines are reached; each
# input is still held to 10 s.
# A crash, a leak, a sanitizer report or an input slower than 10 s fails the
# run; the input is kept as build-fuzz/out/<target>/crash-* (or leak-*,
# timeout-*, ...) and the tail of the target's log is shown. Every build's
# ctest replays fuzz/corpus/<target>/ (see fuzz/CMakeLists.txt).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TCH_FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:?usage: fuzz/run.sh SECONDS [TARGET...]}
shift
cxx=$(command -v clang++-14 || command -v clang++) || {
  echo "clang++ not found (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 1
}
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DTCH_BUILD_FUZZERS=ON \
  -DTCH_BUILD_UI=OFF >/dev/null || exit 1
cmake --build "$build" --target tch_fuzzers -j"$(nproc)" >/dev/null || {
  cmake --build "$build" --target tch_fuzzers -j1
  exit 1
}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || mapfile -t targets <"$build/fuzz/targets.txt"

pids=()
for target in "${targets[@]}"; do
  out=$build/out/$target
  rm -rf "$out/tmp"
  mkdir -p "$out/corpus" "$out/tmp"
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  max_len=()
  case $target in
    fuzz_cli | fuzz_route_file | fuzz_norm_table | fuzz_measurements) max_len=(-max_len=4194304) ;;
    # A table file replaced whole by the input's bytes, up to 8 KiB.
    fuzz_table_check) max_len=(-max_len=8198) ;;
  esac
  # Scratch files of the target (table files it writes) go under out/.
  TMPDIR=$out/tmp ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$out/" "${max_len[@]}" "${dict[@]}" "$out/corpus" "$root/fuzz/corpus/$target" \
    >"$out/log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  out=$build/out/$target
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log")
    echo "fuzz $target: ${seconds} s, ${runs:-?} runs, no crash" >&2
  else
    status=1
    echo "fuzz $target: FAILED; log $out/log" >&2
    tail -n 40 "$out/log" >&2
    echo "once mended, copy the input into fuzz/corpus/$target/ so that every build replays it" >&2
  fi
done
exit $status
