#!/usr/bin/env bash
# Time from the start of the desktop application to its visible route entry
# dialog ("Ввод трассы"), against the least Qt program that shows one dialog
# with that title (bench/min_dialog.cpp), under Xvfb: the median of 9 starts
# each, taken in turn.
#   bench/start_up.sh [BUILD_DIR]   BUILD_DIR holds src/ui/tch-norms and
#                                   bench/min_dialog (default: build-bench,
#                                   as ./test --bench builds it)
# Prints the two medians and their ratio. Measures only; asserts nothing.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
app=$build/src/ui/tch-norms
floor=$build/bench/min_dialog
for program in "$app" "$floor"; do
  [ -x "$program" ] || { echo "missing $program (build with -DTCH_BUILD_BENCH=ON)" >&2; exit 2; }
done
if [ -z "${TCH_START_UP_INNER:-}" ]; then
  TCH_ROOT=$root
  . "$root/scripts/setup.sh"
  tch_install_missing "${TCH_BENCH_PACKAGES[@]}" || exit 1
  TCH_START_UP_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
title="Ввод трассы"
starts=9

# Milliseconds from the start of "$@" until a visible window titled $title
# exists. `xdotool search --sync` looks again only every half second, so the
# search is repeated here without a pause instead (a few ms a look).
time_to_dialog() {
  local t0 t1 pid
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its dialog" >&2; return 1; }
  done
  t1=$(date +%s%N)
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # Wait until the window is gone before the next start.
  while xdotool search --name "$title" >/dev/null 2>&1; do :; done
  echo $(((t1 - t0) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

cd "$root" || exit 1
app_times=()
floor_times=()
# One start of each first, not counted: the disk cache and the fonts.
time_to_dialog "$app" >/dev/null && time_to_dialog "$floor" >/dev/null || exit 1
for _ in $(seq "$starts"); do
  app_times+=("$(time_to_dialog "$app")") || exit 1
  floor_times+=("$(time_to_dialog "$floor")") || exit 1
done
app_median=$(median "${app_times[@]}")
floor_median=$(median "${floor_times[@]}")
echo "tch-norms to its visible dialog:   ${app_times[*]} ms, median $app_median ms"
echo "min_dialog to its visible dialog:  ${floor_times[*]} ms, median $floor_median ms"
awk -v a="$app_median" -v f="$floor_median" 'BEGIN {printf "ratio: %.2f\n", a / f}'
