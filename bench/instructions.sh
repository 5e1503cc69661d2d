#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind), which the load of the machine
# does not move, each beside its target and its floor:
#   - one route through tch-norms-cli --format json against the C++ program
#     that does nothing (bench/noop): target at most 1.3 times;
#   - a batch route (the example routes over and over in one call, the
#     difference of two batch sizes a route) against the thirteen
#     calculators' own instructions a route in that same batch: target at
#     most 2.5 times;
#   - the peak memory of a route of 10^6 stations in every format, bytes a
#     station: target at most 130 (the route file is about 23 a station).
#   bench/instructions.sh [BUILD_DIR]   default: build-bench
# Measures only; asserts nothing.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cli=$build/src/cli/tch-norms-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1

# Instructions of one call; callgrind's own arguments before `--`.
instructions() {
  local options=()
  while [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "${options[@]}" "$@" \
    >/dev/null 2>"$work/cg.log" || { cat "$work/cg.log" >&2; return 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.log"
}

route=examples/mixed_analog_digital.csv
noop=$(instructions -- "$build/bench/noop") || exit 1
one=$(instructions -- "$cli" --format json "$route") || exit 1
echo "== instructions (callgrind)"
python3 - "$noop" "$one" <<'PY'
import sys
noop, one = map(int, sys.argv[1:])
print(f"{'noop':>28}: {noop / 1e6:8.2f} M (floor)")
print(f"{'one route, --format json':>28}: {one / 1e6:8.2f} M = {one / noop:.2f} x noop (target <= 1.30 x)")
PY

# A batch of 50 and of 100 rounds of the example routes: the difference is
# what a route costs in a running batch, without the start.
: >"$work/list50"
for _ in $(seq 50); do printf '%s\n' examples/*.csv >>"$work/list50"; done
cat "$work/list50" "$work/list50" >"$work/list100"
small=$(wc -l <"$work/list50")
mapfile -t list50 <"$work/list50"
mapfile -t list100 <"$work/list100"
batch50=$(instructions -- "$cli" --format json "${list50[@]}") || exit 1
batch100=$(instructions -- "$cli" --format json "${list100[@]}") || exit 1
calculators=$(instructions --toggle-collect='tch::RunNormCalculators*' -- \
  "$cli" --format json "${list50[@]}") || exit 1
python3 - "$small" "$batch50" "$batch100" "$calculators" <<'PY'
import sys
routes, b50, b100, calc = map(int, sys.argv[1:])
route = (b100 - b50) / routes
calc /= routes
print(f"{'calculators a route':>28}: {calc / 1e3:8.1f} K (floor)")
print(f"{'batch route, --format json':>28}: {route / 1e3:8.1f} K = {route / calc:.2f} x the calculators "
      f"(target <= 2.50 x)")
PY

echo "== peak memory of a route of 10^6 stations, bytes a station (target <= 130)"
stations=1000000
python3 bench/analog_route.py "$stations" "$work/analog.csv"
printf '%28s: %d bytes a station (floor)\n' "the route file" $(($(stat -c %s "$work/analog.csv") / stations))
for format in text json csv html; do
  /usr/bin/time -f "%M" -o "$work/time.txt" "$cli" --format "$format" "$work/analog.csv" \
    >/dev/null || { echo "tch-norms-cli failed on --format $format" >&2; exit 1; }
  printf '%28s: %d bytes a station (target <= 130)\n' "--format $format" \
    $(($(cat "$work/time.txt") * 1024 / stations))
done
