#!/usr/bin/env bash
# Builds another commit (by default the one before HEAD) beside the working
# tree and compares every output of every example between the two builds:
# the CLI's text, JSON, CSV and HTML of each route in examples/, each with
# --explain, with --measured where a route has a measurements file
# (examples/NAME_measured.txt), all routes in one call, the table check and
# the table sets; and the desktop program's --export to CSV, HTML and PDF
# (the PDF read back as text with pdftotext). Standard output, standard error
# and the exit status are compared; the date and time of the heading
# (DD.MM.YYYY HH:MM) is the one thing left out.
# Both builds read the same inputs: the working tree's examples/ and DATA/.
#   scripts/compare_outputs.sh [COMMIT]    COMMIT defaults to HEAD~1
# Prints one line per output (same / differs) and the differences, and exits
# with status 0 when every output is the same, 1 when one differs, 2 when a
# build fails. The other commit is checked out and built under
# build-compare/ (kept between runs, so that the next run builds little).
# COMPARE_KEEP=1 keeps the outputs (NAME.txt as compared) and prints where.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-HEAD~1}
commit=$(git -C "$root" rev-parse --verify --quiet "$base^{commit}") ||
  { echo "no commit $base" >&2; exit 2; }
jobs=${COMPARE_JOBS:-6}
place=$root/build-compare
mkdir -p "$place"
[ -f /work/ccache.env ] && . /work/ccache.env

# The other commit in a worktree of its own, detached at that commit.
if [ -e "$place/base/.git" ]; then
  git -C "$place/base" checkout -q --detach "$commit" || exit 2
else
  git -C "$root" worktree add -q --detach "$place/base" "$commit" || exit 2
fi

# The tests are left out (BUILD_TESTING; TCH_BUILD_TESTS in older commits).
build() {  # source dir, build dir
  local launcher=()
  command -v ccache >/dev/null &&
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S "$1" -B "$2" "${launcher[@]}" -DTCH_BUILD_UI=ON -DTCH_BUILD_TESTS=OFF \
    -DBUILD_TESTING=OFF >"$2.log" 2>&1 &&
    cmake --build "$2" -j"$jobs" --target tch-norms-cli tch-norms >>"$2.log" 2>&1 ||
    { echo "building $1 failed, see $2.log" >&2; return 1; }
}
echo "building $(git -C "$root" log -1 --format='%h %s' "$commit" | cut -c1-70)"
build "$place/base" "$place/base-build" || exit 2
echo "building the working tree"
build "$root" "$place/work-build" || exit 2

out=$(mktemp -d)
if [ -n "${COMPARE_KEEP:-}" ]; then
  echo "outputs kept in $out (base/, work/)"
else
  trap 'rm -rf "$out"' EXIT
fi
mkdir -m 700 "$out/runtime"
export XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=offscreen
unset TCH_NORMS_DATA

# The date and time of the heading, and the page footers of the PDF.
mask_time() {
  sed -E 's/[0-9]{2}\.[0-9]{2}\.[0-9]{4} [0-9]{2}:[0-9]{2}/DD.MM.YYYY HH:MM/g'
}

# run SIDE NAME COMMAND...: runs COMMAND (its program first, relative to the
# side's build) in the working tree and keeps what it printed and its status.
run() {
  local side=$1 name=$2 program=$3
  shift 3
  local dir=$out/$side
  mkdir -p "$dir"
  (cd "$root" && timeout 120 "$place/$side-build/$program" "$@" \
    >"$dir/$name.out" 2>"$dir/$name.err")
  echo "status $?" >>"$dir/$name.err"
  mask_time <"$dir/$name.out" >"$dir/$name.txt"
  mask_time <"$dir/$name.err" >>"$dir/$name.txt"
}

# export SIDE NAME EXTENSION ROUTE: the desktop program's --export.
export_sheet() {
  local side=$1 name=$2 extension=$3 route=$4
  local file=$out/$side/$name.$extension
  run "$side" "$name" src/ui/tch-norms --data-root . --export "$file" "$route"
  if [ "$extension" = pdf ]; then
    [ -f "$file" ] && pdftotext -layout "$file" - | mask_time >>"$out/$side/$name.txt"
  else
    [ -f "$file" ] && mask_time <"$file" >>"$out/$side/$name.txt"
  fi
}

names=()
cli=src/cli/tch-norms-cli
for side in base work; do
  names=()
  for route in examples/*.csv; do
    example=$(basename "$route" .csv)
    measured=examples/${example}_measured.txt
    for format in text json csv html; do
      for explain in "" --explain; do
        name=$example.$format${explain:+.explain}
        names+=("$name")
        run $side "$name" $cli --data-root . --format $format $explain "$route"
        if [ -f "$measured" ]; then
          names+=("$name.measured")
          run $side "$name.measured" $cli --data-root . --format $format $explain \
            --measured "$measured" "$route"
        fi
      done
    done
    for extension in csv html pdf; do
      names+=("$example.export.$extension")
      export_sheet $side "$example.export.$extension" $extension "$route"
    done
  done
  for format in text json csv html; do
    names+=("all-routes.$format")
    run $side "all-routes.$format" $cli --data-root . --format $format examples/*.csv
  done
  for format in text json; do
    names+=("check-tables.$format" "list-table-sets.$format")
    run $side "check-tables.$format" $cli --data-root . --format $format --check-tables
    run $side "list-table-sets.$format" $cli --data-root . --format $format --list-table-sets
  done
done

differ=0
for name in "${names[@]}"; do
  if cmp -s "$out/base/$name.txt" "$out/work/$name.txt"; then
    printf 'same     %s\n' "$name"
  else
    printf 'differs  %s\n' "$name"
    diff -u --label "$name ($base)" --label "$name (working tree)" \
      "$out/base/$name.txt" "$out/work/$name.txt" | head -n 40 | sed 's/^/    /'
    differ=1
  fi
done
exit $differ
