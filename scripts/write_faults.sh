#!/usr/bin/env bash
# Re-runs the fault list of the write policy (tch-norms-cli(1), WRITING FILES) against
# the built programs and prints one line a case: held, defect, or skipped
# with the reason. The full-disk cases need a 40 KiB tmpfs, so root; the
# others run as anyone. Exit status 1 when any case is a defect.
#   scripts/write_faults.sh [BUILD]     BUILD defaults to build/
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cli=$build/src/cli/tch-norms-cli
ui=$build/src/ui/tch-norms
writers_test=$build/tests/ui/desktop_writers_test
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build build)" >&2; exit 2; }
export TCH_NORMS_DATA=$root QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
work=$(mktemp -d)
full=$work/full
cleanup() {
  for disk in "$full" "$work/wide"; do mountpoint -q "$disk" 2>/dev/null && umount "$disk"; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 2
example=$root/examples/mixed_analog_digital.csv
cp "$root/examples/two_stations_cable.csv" route.csv
python3 "$root/bench/analog_route.py" 2000 r2000.csv >/dev/null
python3 "$root/bench/analog_route.py" 6000 r6000.csv >/dev/null
"$cli" --format csv route.csv >report.csv
have_ui=0
[ -x "$ui" ] && "$ui" --export good.pdf "$example" 2>/dev/null && have_ui=1
have_disk=0
# A full 40 KiB tmpfs, and one of 120 KiB that holds a whole PDF of the
# example route (40 KB) before it fills.
if [ "$(id -u)" = 0 ] && mkdir -p "$full" "$work/wide" &&
  mount -t tmpfs -o size=40k tmpfs "$full" 2>/dev/null &&
  mount -t tmpfs -o size=120k tmpfs "$work/wide" 2>/dev/null; then
  have_disk=1
fi
echo "old report" >old.txt
defects=0

# case NAME NEEDS COMMAND...: NEEDS is ui, disk, test or -, COMMAND holds
# when it succeeds.
case_() {
  local name=$1 needs=$2
  shift 2
  case $needs in
    ui) [ $have_ui = 1 ] || { printf 'skipped %s (WARNING: no desktop program)\n' "$name"; return; } ;;
    disk) [ $have_disk = 1 ] || { printf 'skipped %s (WARNING: no 40 KiB tmpfs: not root)\n' "$name"; return; } ;;
    test) [ -x "$writers_test" ] || { printf 'skipped %s (WARNING: no %s)\n' "$name" "$writers_test"; return; } ;;
  esac
  if ( "$@" ) >/dev/null 2>&1; then
    printf 'held    %s\n' "$name"
  else
    printf 'defect  %s\n' "$name"
    defects=$((defects + 1))
  fi
}

no_part() { ! ls -A "${1:-.}" | grep -q '\.part$'; }
# Empties the tmpfs `disk`, puts `from` in it as `file` (when given) and
# fills it until `left` KiB are free.
fill_disk() {
  local disk=$1 file=${2:-} from=${3:-} left=${4:-4}
  rm -rf "${disk:?}"/* "$disk"/.[!.]* 2>/dev/null
  [ -n "$file" ] && cp "$from" "$disk/$file"
  local free
  free=$(( $(stat -f -c '%a*%S' "$disk") - left * 1024 ))
  [ $free -gt 0 ] && head -c $free /dev/zero >"$disk/filler" 2>/dev/null
  true
}
# Waits for a temporary file of a writer in `dir` (at most 20 s).
await_part() {
  for _ in $(seq 2000); do
    ls -A "$1" | grep -q '\.part$' && return 0
    sleep 0.01
  done
  return 1
}

pdf_full_disk_keeps_old() {
  local wide=$work/wide
  fill_disk "$wide" sheet.pdf good.pdf 8
  "$ui" --export "$wide/sheet.pdf" "$example" 2>err && return 1
  grep -q 'не записан: на устройстве не осталось места' err && cmp -s "$wide/sheet.pdf" good.pdf &&
    pdfinfo "$wide/sheet.pdf" && no_part "$wide"
}
pdf_full_disk_new() {
  fill_disk "$full"
  "$ui" --export "$full/new.pdf" "$example" 2>/dev/null && return 1
  [ ! -e "$full/new.pdf" ] && no_part "$full"
}
# A signal while the PDF is painted into its temporary file.
# Job control on: a program started in the background takes SIGINT as one
# started from a terminal does, not ignoring it.
pdf_signal() {
  set -m
  local signal=$1 dir=sig$1
  mkdir -p $dir && cp good.pdf $dir/keep.pdf
  "$ui" --export $dir/keep.pdf r2000.csv 2>/dev/null &
  local pid=$!
  await_part $dir || { wait $pid; return 1; }
  kill -s "$signal" $pid
  wait $pid
  cmp -s $dir/keep.pdf good.pdf || return 1
  if [ "$signal" = KILL ]; then
    # The leftover is known by its name and goes with the next write there.
    no_part $dir && return 1
    "$cli" --output $dir/other.csv route.csv && no_part $dir
  else
    no_part $dir
  fi
}
cli_signal() {
  set -m
  local signal=$1 dir=cli$1
  mkdir -p $dir && cp report.csv $dir/keep.csv
  "$cli" --explain --format json --output $dir/keep.csv r6000.csv 2>/dev/null &
  local pid=$!
  await_part $dir || { wait $pid; return 1; }
  kill -s "$signal" $pid
  wait $pid
  cmp -s $dir/keep.csv report.csv && no_part $dir
}
two_exports_at_once() {
  "$ui" --export same.pdf "$example" 2>/dev/null &
  local first=$!
  "$ui" --export same.pdf "$example" 2>/dev/null || return 1
  wait $first || return 1
  pdfinfo same.pdf >/dev/null && no_part
}
stdout_in_a_file() {  # $1: the alias of standard output
  { echo header; "$cli" --format csv --output "$1" route.csv; echo footer; } >log.txt
  { echo header; cat report.csv; echo footer; } | cmp -s - log.txt
}
stdout_appended() {
  echo first >log.txt
  "$cli" --format csv --output /dev/stdout route.csv >>log.txt
  { echo first; cat report.csv; } | cmp -s - log.txt
}
refused_onto_input() {  # the command, run where self.csv and m.txt are inputs
  cp route.csv self.csv && echo "2.6;0" >m.txt
  cp self.csv self.bak && cp m.txt m.bak
  "$@" 2>err && return 1
  grep -q 'это тот же файл, что и входной' err && cmp -s self.csv self.bak && cmp -s m.txt m.bak
}
full_disk_cli() {
  fill_disk "$full" sheet.html old.txt 4
  "$cli" --format html --output "$full/sheet.html" "$example" 2>err
  [ $? = 2 ] && grep -q 'на устройстве не осталось места' err && cmp -s "$full/sheet.html" old.txt &&
    no_part "$full"
}
long_name() {  # 122 Cyrillic letters: 244 bytes and the extension
  local name
  name=$(printf 'ж%.0s' $(seq 122)).csv
  "$cli" --format csv --output "$name" route.csv && cmp -s "$name" report.csv && rm "$name"
}
protected_refused_by() {  # the command writing ro.*
  echo old >"$1" && chmod 444 "$1"
  shift
  "$@" 2>err && return 1
  grep -q 'файл защищён от записи' err && [ "$(cat ro.*)" = old ] && rm -f ro.*
}
dangling_refused_by() {
  ln -sf gone.target "$1"
  shift
  "$@" 2>err && return 1
  grep -q 'указывает на несуществующий файл' err && [ ! -e gone.target ] && rm -f dl.*
}
private_kept() {
  echo old >p.csv && chmod 600 p.csv
  "$cli" --format csv --output p.csv route.csv && [ "$(stat -c %a p.csv)" = 600 ] &&
    cmp -s p.csv report.csv
}
hard_link_kept() {
  echo old >a.csv && ln -f a.csv b.csv
  "$cli" --format csv --output a.csv route.csv && cmp -s b.csv report.csv &&
    [ "$(stat -c %h a.csv)" = 2 ]
}
fifo_in_place() {
  rm -f pipe && mkfifo pipe
  cat pipe >from_pipe &
  "$cli" --format csv --output pipe route.csv && wait && [ -p pipe ] && cmp -s from_pipe report.csv
}
dev_full() {  # the arguments; the reason must be said, the status 2
  "$cli" "$@" >/dev/full 2>err
  [ $? = 2 ] && grep -q 'не записан: на устройстве не осталось места' err
}
desktop_writers() { "$writers_test" everyWriterWritesWholeOrLeavesTheFileAsItWas; }

case_ "PDF export onto a full disk keeps the old PDF, says why, exit 2" disk pdf_full_disk_keeps_old
case_ "PDF export of a new file onto a full disk leaves nothing" disk pdf_full_disk_new
case_ "--output onto a full disk keeps the old file, says why, exit 2" disk full_disk_cli
case_ "SIGKILL mid-PDF keeps the old PDF; the leftover goes with the next write" ui pdf_signal KILL
case_ "SIGTERM mid-PDF keeps the old PDF, no temporary file left" ui pdf_signal TERM
case_ "SIGINT mid-PDF keeps the old PDF, no temporary file left" ui pdf_signal INT
case_ "SIGTERM mid---output keeps the old file, no temporary file left" - cli_signal TERM
case_ "SIGINT mid---output keeps the old file, no temporary file left" - cli_signal INT
case_ "two exports to one name at once: both succeed, one whole PDF" ui two_exports_at_once
case_ "measurements, protocol, route save and exports: full disk, protected, link, mode" test desktop_writers
case_ "--output /dev/stdout into a file keeps the lines around it" - stdout_in_a_file /dev/stdout
case_ "--output /dev/fd/1 into a file keeps the lines around it" - stdout_in_a_file /dev/fd/1
case_ "--output /proc/self/fd/1 into a file keeps the lines around it" - stdout_in_a_file /proc/self/fd/1
case_ "--output /dev/stdout with >> appends" - stdout_appended
case_ "--output onto the route file is refused" - refused_onto_input "$cli" --output self.csv self.csv
case_ "--output onto the measurements file is refused" - refused_onto_input "$cli" --output m.txt --measured m.txt self.csv
case_ "--export onto the route file is refused" ui refused_onto_input "$ui" --export self.csv self.csv
case_ "a private file stays private" - private_kept
case_ "a hard link stays one file under both names" - hard_link_kept
case_ "a FIFO is written in place" - fifo_in_place
case_ "a name of 122 Cyrillic letters is written" - long_name
case_ "a write-protected file is refused by --output" - protected_refused_by ro.csv "$cli" --output ro.csv route.csv
case_ "a write-protected file is refused by the PDF export" ui protected_refused_by ro.pdf "$ui" --export ro.pdf route.csv
case_ "a write-protected file is refused by the CSV export" ui protected_refused_by ro.csv "$ui" --export ro.csv route.csv
case_ "a dangling link is refused by --output" - dangling_refused_by dl.csv "$cli" --output dl.csv route.csv
case_ "a dangling link is refused by the PDF export" ui dangling_refused_by dl.pdf "$ui" --export dl.pdf route.csv
case_ "standard output into /dev/full says why, exit 2" - dev_full route.csv
case_ "--help into /dev/full says why, exit 2" - dev_full --help
case_ "--version into /dev/full says why, exit 2" - dev_full --version
case_ "--output /dev/full says why, exit 2" - dev_full --output /dev/full route.csv

[ $defects = 0 ]
