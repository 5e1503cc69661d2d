#!/usr/bin/env bash
# Runs the benchmarks and prints the figures (./test --bench builds BUILD_DIR
# with -DTCH_BUILD_BENCH=ON and calls this). Measures only; asserts nothing.
#   bench/run.sh [BUILD_DIR]   default: build-bench
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
cli=$build/src/cli/tch-norms-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1

echo "== machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2-)"
echo "== the core in process (Google Benchmark)"
"$build/bench/core_bench" --benchmark_counters_tabular=true 2>&1 |
  grep -v -e '^\*\*\*WARNING' -e '^Load Average' || exit 1

echo "== the explanation trace: not attached, and attached (--explain)"
"$build/bench/explain_bench" --benchmark_counters_tabular=true 2>&1 |
  grep -v -e '^\*\*\*WARNING' -e '^Load Average' || exit 1

echo "== one route through tch-norms-cli against a C++ program that does nothing"
route=examples/mixed_analog_digital.csv
hyperfine -N --warmup 50 --runs 500 --export-json "$work/cli.json" "$build/bench/noop" \
  "$cli --format json $route" >/dev/null 2>&1 || exit 1
python3 - "$work/cli.json" <<'PY'
import json, sys
noop, cli = json.load(open(sys.argv[1]))["results"]
for name, r in (("noop", noop), ("tch-norms-cli", cli)):
    print(f"{name:>14}: median {r['median'] * 1e3:.2f} ms over {len(r['times'])} runs")
print(f"{'ratio':>14}: {cli['median'] / noop['median']:.2f}")
PY

"$root/bench/instructions.sh" "$build" || exit 1

echo "== a batch through tch-norms-cli: 20 000 routes (copies of examples/*.csv) in one call"
: >"$work/list"
for _ in $(seq 5000); do printf '%s\n' examples/*.csv >>"$work/list"; done
routes=$(wc -l <"$work/list")
# One call for the whole list (xargs would split it at 128 KiB of arguments).
batch=(xargs -a "$work/list" -d '\n' -s 1900000 "$cli" --format json)
"${batch[@]}" >/dev/null 2>&1
/usr/bin/time -f "%e %U %S" -o "$work/time.txt" "${batch[@]}" >"$work/batch.jsonl" 2>/dev/null
read -r seconds user system <"$work/time.txt"
[ "$(wc -l <"$work/batch.jsonl")" -eq "$routes" ] || { echo "the batch lost routes" >&2; exit 1; }
python3 - "$routes" "$seconds" "$user" "$system" <<'PY'
import sys
routes, wall, user, system = int(sys.argv[1]), *map(float, sys.argv[2:])
cpu = user + system
print(f"{routes:>14} routes: {wall:.2f} s wall, {cpu:.2f} s of one core's time "
      f"({user:.2f} user, {system:.2f} system): {routes / cpu:.0f} routes a second of CPU, "
      f"{routes / wall:.0f} of wall time (target >= 20000 a second of CPU)")
PY

echo "== analog routes through tch-norms-cli: wall time and peak memory"
for stations in 100000 500000 1000000; do
  python3 bench/analog_route.py "$stations" "$work/analog.csv"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" --format json "$work/analog.csv" \
    >"$work/out.json" || { echo "tch-norms-cli failed on $stations stations" >&2; exit 1; }
  read -r seconds kib <"$work/time.txt"
  printf '%14s stations: %6.2f s, peak RSS %4d MB\n' "$stations" "$seconds" $((kib / 1024))
done

if [ -x "$build/src/ui/tch-norms" ]; then
  echo "== the norm sheet of analog routes as PDF (tch-norms --export, offscreen): wall time and pages"
  for stations in 1000 10000 100000; do
    python3 bench/analog_route.py "$stations" "$work/analog.csv"
    QT_QPA_PLATFORM=offscreen /usr/bin/time -f "%e %M" -o "$work/time.txt" \
      "$build/src/ui/tch-norms" --export "$work/analog.pdf" "$work/analog.csv" 2>/dev/null ||
      { echo "tch-norms --export failed on $stations stations" >&2; exit 1; }
    read -r seconds kib <"$work/time.txt"
    pages=$(pdfinfo "$work/analog.pdf" | awk '/^Pages:/ {print $2}')
    printf '%14s stations: %6.2f s, %5d pages, peak RSS %4d MB\n' "$stations" "$seconds" "$pages" \
      $((kib / 1024))
  done
fi

echo "== --explain on analog routes through tch-norms-cli: wall time and peak memory" \
  "(target: 10^6 stations in seconds within 2 GB; CSV no more than without --explain)"
# JSON, text and HTML print the explanations (written as they are made); CSV
# prints none and builds no trace, so its peak is that of a run without
# --explain.
for stations in 10000 100000 1000000; do
  python3 bench/analog_route.py "$stations" "$work/analog.csv"
  for format in json text html csv; do
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" --explain --format "$format" \
      "$work/analog.csv" >/dev/null || { echo "--explain failed on $stations stations" >&2; exit 1; }
    read -r seconds kib <"$work/time.txt"
    printf '%14s stations, --explain --format %-4s: %6.2f s, peak RSS %5d MB = %5d B a station\n' \
      "$stations" "$format" "$seconds" $((kib / 1024)) $((kib * 1024 / stations))
  done
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" --format csv "$work/analog.csv" >/dev/null
  read -r seconds kib <"$work/time.txt"
  printf '%14s stations,           --format csv : %6.2f s, peak RSS %5d MB (no --explain)\n' \
    "$stations" "$seconds" $((kib / 1024))
done

echo "== the channel register: 100 000 route files imported, 10 000 sessions, the report"
"$build/bench/register_bench" --benchmark_counters_tabular=true 2>&1 |
  grep -v -e '^\*\*\*WARNING' -e '^Load Average' || exit 1

if [ -x "$build/bench/route_table_bench" ]; then
  echo "== the route table (\"Изменить трассу\") opened on long routes, offscreen"
  QT_QPA_PLATFORM=offscreen "$build/bench/route_table_bench" --benchmark_counters_tabular=true 2>&1 |
    grep -v -e '^\*\*\*WARNING' -e '^Load Average' -e '^This plugin does not support' -e '^QStandardPaths:' || exit 1
fi

if [ -x "$build/bench/desktop_bench" ]; then
  echo "== the desktop on long routes, offscreen: a file opened, its first tool tip, the entry dialog"
  QT_QPA_PLATFORM=offscreen "$build/bench/desktop_bench" --benchmark_counters_tabular=true 2>&1 |
    grep -v -e '^\*\*\*WARNING' -e '^Load Average' -e '^This plugin does not support' -e '^QStandardPaths:' || exit 1
  # Instructions (callgrind) of one opening of a 10^4-station file, of the
  # first tool tip after it (the run made again with the trace), and of the
  # entry dialog's presses: the difference of two entries, a press.
  desktop_instructions() {  # benchmark filter, function counted (none: the whole process)
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
      ${2:+--toggle-collect="$2"} "$build/bench/desktop_bench" --benchmark_filter="$1" \
      --benchmark_min_time=0.000001 >/dev/null 2>"$work/cg.log" || { cat "$work/cg.log" >&2; return 1; }
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.log"
  }
  open=$(desktop_instructions 'BM_OpenRouteFile/10000/' 'tch::ui::DocumentCommands::OpenFile*') || exit 1
  tip=$(desktop_instructions 'BM_FirstToolTipAfterOpening/10000/' 'tch::ui::SheetSource::explanations*') || exit 1
  presses=()
  for count in 50 100 200 400; do
    presses+=("$(desktop_instructions "BM_EntryDialogNext/$count/")") || exit 1
  done
  python3 - "$open" "$tip" "${presses[@]}" <<'PY'
import sys
open_, tip, p50, p100, p200, p400 = map(int, sys.argv[1:])
print(f"{'opening 10^4 stations':>28}: {open_ / 1e6:8.1f} M instructions (no trace)")
print(f"{'its first tool tip':>28}: {tip / 1e6:8.1f} M instructions (the run again, traced)")
print(f"{'entry dialog, a press':>28}: {(p100 - p50) / 50e6:8.2f} M from station 50 to 100, "
      f"{(p400 - p200) / 200e6:.2f} M from 200 to 400 (the same: linear over an entry)")
PY
fi

if [ -x "$build/src/ui/tch-norms" ] && [ -x "$build/bench/min_dialog" ]; then
  echo "== the desktop application's start"
  "$root/bench/start_up.sh" "$build" || exit 1
fi
