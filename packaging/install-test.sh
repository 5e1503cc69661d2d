#!/usr/bin/env bash
# Installs the .deb system-wide with apt-get, as an administrator would,
# checks the installed programs from / on the installed examples, then
# removes the package and every package it brought in, so that the machine
# is left as it was. Needs root.
#   packaging/install-test.sh [PACKAGE.deb]   (default: builds it first)
set -u
TCH_ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "install-test.sh installs system-wide: run it as root" >&2; exit 2; }
if dpkg-query -W -f='${Status}' tch-norms 2>/dev/null | grep -q 'install ok installed'; then
  echo "tch-norms is installed already; remove it first" >&2
  exit 2
fi
deb=${1:-}
if [ -z "$deb" ]; then
  deb=$("$TCH_ROOT/packaging/build-deb.sh" | tail -1) || exit 1
fi
deb=$(realpath "$deb") || exit 1
version=$(dpkg-deb --field "$deb" Version)

work=$(mktemp -d) || exit 1
dpkg-query -W -f='${Package}\n' | sort >"$work/before"
export DEBIAN_FRONTEND=noninteractive
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "apt-get install $deb"; }

if [ $failures -eq 0 ]; then
  cd / || exit 1
  for example in /usr/share/doc/tch-norms/examples/*.csv; do
    env -u TCH_NORMS_DATA tch-norms-cli "$example" >"$work/report.txt" 2>"$work/report.err" ||
      fail "tch-norms-cli $example: $(cat "$work/report.err")"
    grep -q "^Нормативные таблицы: /usr/share/tch-norms (установленные таблицы)" "$work/report.txt" ||
      fail "$example was not computed with the installed tables"
  done
  env -u TCH_NORMS_DATA tch-norms-cli --format json \
    /usr/share/doc/tch-norms/examples/mixed_analog_digital.csv | grep -q '"error": null' ||
    fail "the JSON report of mixed_analog_digital.csv has an error"
  [ "$(tch-norms --version)" = "tch-norms $version" ] || fail "tch-norms --version"
  # The desktop program's register module, loaded on first use, binds to the
  # installed program (loaded with it here, every symbol bound at once).
  module=$(dpkg -L tch-norms | grep '/tch-norms/register\.so$')
  [ -n "$module" ] || fail "the package installs no register module"
  [ -z "$module" ] || LD_PRELOAD=$module LD_BIND_NOW=1 tch-norms --version >"$work/bound.txt" 2>&1 ||
    fail "the register module does not bind to tch-norms: $(cat "$work/bound.txt")"
  [ "$(tch-norms-cli --version)" = "tch-norms-cli $version" ] || fail "tch-norms-cli --version"
  man -w tch-norms-cli >/dev/null 2>&1 || fail "man tch-norms-cli finds no page"
  man -w tch-norms >/dev/null 2>&1 || fail "man tch-norms finds no page"
  desktop-file-validate /usr/share/applications/tch-norms.desktop 2>/dev/null ||
    [ ! -x /usr/bin/desktop-file-validate ] || fail "the installed desktop entry does not validate"
  # The menu entry's command, started from the home folder on the offscreen
  # platform: the desktop program must find the installed tables. It waits
  # in its route dialog, so it is ended after a moment.
  if [ -n "$(command -v timeout)" ]; then
    (cd ~ && QT_QPA_PLATFORM=offscreen timeout 3 tch-norms >"$work/gui.log" 2>&1)
    [ $? -eq 124 ] || fail "tch-norms did not keep running: $(cat "$work/gui.log")"
  fi
fi

apt-get purge -y -qq tch-norms >>"$work/install.log" 2>&1 || fail "apt-get purge tch-norms"
dpkg-query -W -f='${Package}\n' | sort >"$work/after"
brought=$(comm -13 "$work/before" "$work/after")
if [ -n "$brought" ]; then
  # shellcheck disable=SC2086
  apt-get purge -y -qq $brought >>"$work/install.log" 2>&1 || fail "apt-get purge $brought"
  dpkg-query -W -f='${Package}\n' | sort >"$work/after"
fi
cmp -s "$work/before" "$work/after" || fail "the installed packages differ from before:
$(diff "$work/before" "$work/after")"
for left in /usr/bin/tch-norms /usr/bin/tch-norms-cli /usr/share/tch-norms /usr/share/doc/tch-norms \
  /usr/share/applications/tch-norms.desktop /usr/libexec/tch-norms-register \
  /usr/lib/*/tch-norms /usr/lib/tch-norms; do
  [ -e "$left" ] && fail "left behind: $left"
done
rm -rf "$work"
[ $failures -eq 0 ] && echo "installed, computed from /, and removed cleanly: $deb"
exit $((failures > 0))
