#!/usr/bin/env bash
# The installed tree: cmake --install into a temporary prefix, then the
# installed tch-norms-cli computes an example from another working directory
# with the installed tables, as the build tree's does; still so once the
# installation is moved; --version of both programs; the manual pages render
# without warnings; the desktop program's register module where the program
# looks for it, bound to the installed program.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR VERSION MODULE_FROM_BIN
set -u
build=$1 source=$2 version=$3 module_from_bin=$4
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

for file in bin/tch-norms bin/tch-norms-cli libexec/tch-norms-register \
  share/tch-norms/DATA/A_CH_H/P1T2.TXT share/tch-norms/DATA/G_V_P/P1T8.TXT \
  share/tch-norms/DATA/Psof_M_Shum/P1T20.TXT \
  share/applications/tch-norms.desktop \
  share/icons/hicolor/scalable/apps/tch-norms.svg share/icons/hicolor/48x48/apps/tch-norms.png \
  share/man/man1/tch-norms.1.gz share/man/man1/tch-norms-cli.1.gz \
  share/doc/tch-norms/README.md share/doc/tch-norms/DATA/README.md \
  share/doc/tch-norms/docs/measurements.md share/doc/tch-norms/docs/register.md \
  share/doc/tch-norms/help.html share/doc/tch-norms/examples/mixed_analog_digital.csv; do
  [ -f "$work/prefix/$file" ] || fail "not installed: $file"
done
[ -e "$work/prefix/share/tch-norms/DATA/README.md" ] && fail "DATA/README.md belongs under share/doc"

# The JSON without its data_root member and the sheet's members that name
# the route file, the folder and the time, and the data_root member alone.
strip_root() {
  python3 -c '
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
root = d.pop("data_root", None)
d.pop("heading", None)
d.get("route", {}).pop("file", None)
d.get("tables", {}).pop("folder", None)
open(sys.argv[2], "w", encoding="utf-8").write(json.dumps(d, ensure_ascii=False, indent=1))
print(root)' "$1" "$2"
}

(cd "$source" && "$build/src/cli/tch-norms-cli" --format json examples/mixed_analog_digital.csv \
  >"$work/build-tree.json") || fail "the build tree's tch-norms-cli did not compute in full"
strip_root "$work/build-tree.json" "$work/build-tree.cells" >/dev/null

# Run from an empty folder (no DATA there), with no TCH_NORMS_DATA.
check_installed() {
  local prefix=$1
  mkdir -p "$work/elsewhere"
  (cd "$work/elsewhere" && env -u TCH_NORMS_DATA "$prefix/bin/tch-norms-cli" --format json \
    "$prefix/share/doc/tch-norms/examples/mixed_analog_digital.csv" >"$work/installed.json") ||
    fail "the installed tch-norms-cli in $prefix did not compute in full"
  local root
  root=$(strip_root "$work/installed.json" "$work/installed.cells") || fail "no JSON from $prefix"
  [ "$root" = "$prefix/share/tch-norms" ] || fail "data_root is '$root', not $prefix/share/tch-norms"
  cmp -s "$work/build-tree.cells" "$work/installed.cells" ||
    fail "the installed program's norms differ from the build tree's:
$(diff "$work/build-tree.cells" "$work/installed.cells" | head -20)"
  # The register commands run in the installed register program, which
  # finds the installed tables as tch-norms-cli does.
  rm -f "$work/elsewhere/сеть.tchreg"
  (cd "$work/elsewhere" && env -u TCH_NORMS_DATA "$prefix/bin/tch-norms-cli" register сеть.tchreg init \
    >/dev/null && env -u TCH_NORMS_DATA "$prefix/bin/tch-norms-cli" register сеть.tchreg add \
    "$prefix/share/doc/tch-norms/examples/mixed_analog_digital.csv" --designation К-1 >/dev/null &&
    env -u TCH_NORMS_DATA "$prefix/bin/tch-norms-cli" register сеть.tchreg show К-1 \
      >"$work/card.txt") || fail "the register commands of the installed tch-norms-cli in $prefix failed"
  grep -qF "К-1" "$work/card.txt" || fail "the installed register does not show the channel К-1"
  # A measurement's norms are computed with the installed tables: 0 when
  # they are met, 3 when not, never 1 (tables not found).
  (cd "$work/elsewhere" && env -u TCH_NORMS_DATA "$prefix/bin/tch-norms-cli" register сеть.tchreg \
    measure К-1 "$prefix/share/doc/tch-norms/examples/mixed_analog_digital_measured.txt" \
    >"$work/measure.txt" 2>&1)
  local status=$?
  [ $status -eq 0 ] || [ $status -eq 3 ] ||
    fail "the installed register's measure exited with $status: $(head -5 "$work/measure.txt")"
  # The desktop program loads its register module from beside its folder;
  # every symbol of the module is bound to the installed program's own
  # (loaded with it at start, each symbol bound at once).
  local module=$prefix/bin/$module_from_bin
  if [ -f "$module" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY LD_PRELOAD="$module" LD_BIND_NOW=1 "$prefix/bin/tch-norms" \
      --version >"$work/bound.txt" 2>&1 ||
      fail "the register module does not bind to the installed tch-norms: $(cat "$work/bound.txt")"
  else
    fail "not installed where tch-norms looks: $module"
  fi
}
check_installed "$work/prefix"
# A moved installation finds its own tables.
mv "$work/prefix" "$work/moved"
check_installed "$work/moved"

# --version of both; the desktop program needs no display for it.
for program in tch-norms tch-norms-cli; do
  got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/moved/bin/$program" --version)
  [ "$got" = "$program $version" ] || fail "$program --version says '$got', not '$program $version'"
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/moved/bin/$program" --help) ||
    fail "$program --help failed"
  case $help in *"--data-root DIR"*) ;; *) fail "$program --help does not name --data-root" ;; esac
done

# The manual pages, as man shows them on a UTF-8 terminal.
for page in tch-norms tch-norms-cli; do
  file="$work/moved/share/man/man1/$page.1.gz"
  LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man --warnings -l "$file" \
    >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page failed"
  [ -s "$work/$page.err" ] && fail "man -l $page warns: $(cat "$work/$page.err")"
  grep -q "^NAME" "$work/$page.txt" && grep -q "TCH_NORMS_DATA" "$work/$page.txt" ||
    fail "the page $page lacks NAME or TCH_NORMS_DATA"
  grep -q "$version" "$work/$page.txt" || fail "the page $page does not show version $version"
done

[ $failures -eq 0 ] && echo "the installed tree works"
exit $((failures > 0))
