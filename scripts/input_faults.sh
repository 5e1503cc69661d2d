#!/usr/bin/env bash
# Runs tch-norms-cli on each kind of input it cannot use (unreadable, huge,
# damaged) and prints the exit status, the time taken and the first line of
# its message. None should abort (status 134) or take more than about a
# second beyond reading its bytes.
#   scripts/input_faults.sh [CLI]     CLI defaults to build/src/cli/tch-norms-cli
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/src/cli/tch-norms-cli}
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build build)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/dir"
python3 - "$work" "$root" <<'PY'
import sys, shutil, os
work, root = sys.argv[1], sys.argv[2]
first = "21153;Оконечная;ТЧ;;СИП-60;К-60;100\n".encode()
last = "21155;Оконечная;ТЧ;СИП-60;;;0\n".encode()
open(work + "/list_field.csv", "wb").write(
    "21153;Оконечная;ТЧ;;СИП-60;".encode() + b"Z" * (10 << 20) + b";100\n" + last)
open(work + "/stray_byte.csv", "wb").write(first + last[:-1] + b"\xff\n")
open(work + "/bidi.csv", "wb").write(
    "21153;Оконечная;ТЧ;;СИП-60;К-60\u0085\u202e;100\n".encode() + last)
transits = b"".join(("%d;Транзитная;ТЧ;СИП-60;СИП-60;К-60;10\n" % (30000 + i)).encode()
                    for i in range(40))
open(work + "/41_sections.csv", "wb").write(first + transits + last)
open(work + "/route.csv", "wb").write(first + last)
shutil.copytree(root + "/DATA", work + "/damaged/DATA")
path = work + "/damaged/DATA/Psof_M_Shum/P1T14.TXT"
lines = open(path, "rb").read().split(b"\r\n")
lines[13] = b"x" * (2 << 20) + b";"
open(path, "wb").write(b"\r\n".join(lines))
PY
truncate -s 300M "$work/huge.csv"

run() {  # name, then the command line after the program (a shell string)
  local name=$1 args=$2 start end status
  start=$(date +%s.%N)
  (cd "$work" && eval "\"$cli\" $args" >/dev/null 2>"$work/err")
  status=$?
  end=$(date +%s.%N)
  printf '%-28s status %3d  %6.2f s  %s\n' "$name" "$status" "$(echo "$end - $start" | bc)" \
    "$(head -c 150 "$work/err" | head -n 1)"
}

run "stdin closed" "- <&-"
run "stdin a directory" "- <dir"
run "file a directory" "dir"
run "read error (EIO)" "/proc/self/mem"
run "endless file" "/dev/zero"
run "endless stdin" "- </dev/zero"
run "file over 256 MiB" "huge.csv"
run "10 MB list field" "list_field.csv"
run "stray byte on line 2" "stray_byte.csv"
run "C1 and bidi override" "bidi.csv"
run "41 simple sections" "--data-root $root 41_sections.csv"
run "2 MB table field, text" "--data-root damaged --format text route.csv"
run "2 MB table field, json" "--data-root damaged --format json route.csv"
