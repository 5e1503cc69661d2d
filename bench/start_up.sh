#!/usr/bin/env bash
# Time from the start of the desktop application to its visible route entry
# dialog ("Ввод трассы"), against the least Qt program that shows one dialog
# with that title (bench/min_dialog), under Xvfb: the median of 9 starts
# each, taken in turn. The least dialog draws no text at all; it is also timed
# with one label of the same title (min_dialog --label), which starts Qt's
# fonts as any dialog with text must, and that ratio is printed too.
#   bench/start_up.sh [BUILD_DIR]   BUILD_DIR holds src/ui/tch-norms,
#                                   bench/min_dialog and bench/dialog_watch
#                                   (default: build-bench, as ./test --bench
#                                   builds it)
# A start is timed by bench/dialog_watch: from starting the program to the X
# server's map of its window of that title, seen as the map event, not by
# looking for the window again and again (each look by xdotool costs a few ms
# of processes and server time, which slowed both programs and coarsened the
# figures). Prints every start's figure, the medians, the spread and the
# ratios. Measures only; asserts nothing.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
app=$build/src/ui/tch-norms
floor=$build/bench/min_dialog
watch=$build/bench/dialog_watch
for program in "$app" "$floor" "$watch"; do
  [ -x "$program" ] || { echo "missing $program (build with -DTCH_BUILD_BENCH=ON)" >&2; exit 2; }
done
# shellcheck disable=SC2034  # read by setup.sh
TCH_ROOT=$root
# shellcheck source=scripts/setup.sh
. "$root/scripts/setup.sh"
tch_install_missing "${TCH_BENCH_PACKAGES[@]}" || exit 1

scratch=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of its own: Xvfb chooses a free display number itself and writes
# it to -displayfd, so two benchmarks started at once on one machine never get
# the same number or each other's server (xvfb-run -a can hand both the same
# one, and the second run's programs then fail or land on a server that ends
# under them).
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
  2>"$scratch/xvfb.log" &
xvfb=$!
read -r number <"$scratch/display" || number=
[ -n "$number" ] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=:$number
export XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
title="Ввод трассы"
starts=9

# Milliseconds from the start of "$@" to its visible dialog.
time_to_dialog() {
  "$watch" "$title" "$@" 2>"$scratch/watch.err" || {
    cat "$scratch/watch.err" >&2
    return 1
  }
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print lo "–" hi}'; }

cd "$root" || exit 1
app_times=()
floor_times=()
label_times=()
# One start of each first, not counted: the disk cache and the fonts.
{ time_to_dialog "$app" && time_to_dialog "$floor" && time_to_dialog "$floor" --label; } >/dev/null ||
  exit 1
for _ in $(seq "$starts"); do
  app_times+=("$(time_to_dialog "$app")") || exit 1
  floor_times+=("$(time_to_dialog "$floor")") || exit 1
  label_times+=("$(time_to_dialog "$floor" --label)") || exit 1
done
app_median=$(median "${app_times[@]}")
floor_median=$(median "${floor_times[@]}")
label_median=$(median "${label_times[@]}")
echo "tch-norms to its visible dialog:           ${app_times[*]} ms," \
  "median $app_median ms ($(spread "${app_times[@]}"))"
echo "min_dialog to its visible dialog:          ${floor_times[*]} ms," \
  "median $floor_median ms ($(spread "${floor_times[@]}"))"
echo "min_dialog --label to its visible dialog:  ${label_times[*]} ms," \
  "median $label_median ms ($(spread "${label_times[@]}"))"
awk -v a="$app_median" -v f="$floor_median" -v l="$label_median" \
  'BEGIN {printf "ratio: %.2f (against the dialog with one label: %.2f; target <= 1.25)\n", a / f, a / l}'
