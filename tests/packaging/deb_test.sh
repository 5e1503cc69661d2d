#!/usr/bin/env bash
# The Debian package: cpack -G DEB from the build tree, then dpkg-deb shows
# each file where it belongs and the computed dependencies.
#   deb_test.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=("$work"/tch-norms_"$version"_*.deb)
[ -f "${deb[0]}" ] || { ls "$work" >&2; echo "FAIL: no tch-norms_${version}_*.deb" >&2; exit 1; }

info=$(dpkg-deb --info "${deb[0]}")
field() { dpkg-deb --field "${deb[0]}" "$1"; }
[ "$(field Package)" = tch-norms ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
# The description tells the package as it is: every report format, the
# protocol, the register.
description=$(field Description)
for words in "CSV" "HTML" "PDF" "measured values" "register"; do
  grep -qF "$words" <<<"$description" || fail "the description does not mention $words"
done
grep -qF "text or JSON output" <<<"$description" && fail "the description says 'text or JSON output', leaving CSV and HTML out"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  case ", $depends," in *", $library "* | *", $library,"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

contents=$(dpkg-deb --contents "${deb[0]}" | awk '{print $NF}')
for file in ./usr/bin/tch-norms ./usr/bin/tch-norms-cli ./usr/libexec/tch-norms-register \
  ./usr/share/tch-norms/DATA/A_CH_H/P1T2.TXT ./usr/share/tch-norms/DATA/G_V_P/p1t13.txt \
  ./usr/share/applications/tch-norms.desktop \
  ./usr/share/icons/hicolor/scalable/apps/tch-norms.svg \
  ./usr/share/icons/hicolor/48x48/apps/tch-norms.png \
  ./usr/share/man/man1/tch-norms.1.gz ./usr/share/man/man1/tch-norms-cli.1.gz \
  ./usr/share/doc/tch-norms/README.md ./usr/share/doc/tch-norms/DATA/README.md \
  ./usr/share/doc/tch-norms/docs/measurements.md ./usr/share/doc/tch-norms/docs/register.md \
  ./usr/share/doc/tch-norms/copyright ./usr/share/doc/tch-norms/changelog.gz \
  ./usr/share/doc/tch-norms/examples/mixed_analog_digital.csv; do
  grep -qxF "$file" <<<"$contents" || fail "not in the package: $file"
done
# The desktop program's register module, in the library folder (with the
# multiarch folder when built for /usr).
module=$(grep -E '^\./usr/lib/([^/]+/)?tch-norms/register\.so$' <<<"$contents")
[ -n "$module" ] || fail "not in the package: the register module ./usr/lib/.../tch-norms/register.so"
# The module and the folders above it, up to ./usr/.
allowed=(-e "^$module$")
dir=$(dirname "${module:-./usr/x}")
while [ "$dir" != ./usr ] && [ "$dir" != . ]; do
  allowed+=(-e "^$dir/$")
  dir=$(dirname "$dir")
done
outside=$(grep -v -e '^\./$' -e '^\./usr/$' -e '^\./usr/bin/' -e '^\./usr/share/' \
  -e '^\./usr/libexec/$' -e '^\./usr/libexec/tch-norms-register$' "${allowed[@]}" <<<"$contents")
[ -z "$outside" ] && ! grep -q '/usr/local' <<<"$contents" ||
  fail "files outside /usr/bin, /usr/share, the register program and module: $outside"
# Stripped programs, as Debian ships them; the small icon at its size.
dpkg-deb -x "${deb[0]}" "$work/root"
file "$work/root/usr/share/icons/hicolor/48x48/apps/tch-norms.png" | grep -q 'PNG image data, 48 x 48' ||
  fail "the 48x48 icon is not a 48 x 48 PNG"
file "$work/root/usr/bin/tch-norms-cli" | grep -q ', stripped' || fail "tch-norms-cli is not stripped"
# The CLI carries its C++ runtime (a short call starts without relocating
# libstdc++'s symbols); the libraries it does need are still computed.
needed=$(readelf -d "$work/root/usr/bin/tch-norms-cli" | grep NEEDED)
grep -q -e libstdc++ -e libgcc_s <<<"$needed" && fail "tch-norms-cli needs the shared C++ runtime: $needed"
grep -q libc.so <<<"$needed" || fail "tch-norms-cli needs no libc: $needed"
# The database libraries are the register program's only: a route computed
# by tch-norms-cli does not load them.
grep -q -e libsoci -e libpq -e libsqlite <<<"$needed" && fail "tch-norms-cli needs the register's libraries: $needed"
register_needed=$(readelf -d "$work/root/usr/libexec/tch-norms-register" | grep NEEDED)
grep -q libsoci_sqlite3 <<<"$register_needed" && grep -q libsoci_postgresql <<<"$register_needed" ||
  fail "tch-norms-register does not need the SOCI backends: $register_needed"
# The desktop program starts without them too: its register module needs
# them.
desktop_needed=$(readelf -d "$work/root/usr/bin/tch-norms" | grep NEEDED)
grep -q -e libsoci -e libpq -e libsqlite <<<"$desktop_needed" &&
  fail "tch-norms needs the register's libraries: $desktop_needed"
module_needed=$(readelf -d "$work/root/${module#./}" | grep NEEDED)
grep -q libsoci_sqlite3 <<<"$module_needed" && grep -q libsoci_postgresql <<<"$module_needed" ||
  fail "the register module does not need the SOCI backends: $module_needed"
for library in libsoci-core libsoci-sqlite3 libsoci-postgresql; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Debian's default hardening (dpkg-buildflags) in both programs: bound at
# start with read-only relocations, the stack protector, the fortified
# functions of _FORTIFY_SOURCE=2.
for program in bin/tch-norms bin/tch-norms-cli libexec/tch-norms-register "${module#./usr/}"; do
  binary=$work/root/usr/$program
  dynamic=$(readelf -d "$binary")
  grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "$program is not linked with -z now"
  readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
  symbols=$(readelf --dyn-syms -W "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  # The module's own code calls none of the functions _FORTIFY_SOURCE guards.
  [ "$program" = "${module#./usr/}" ] || grep -qE '__[a-z_]+_chk@' <<<"$symbols" ||
    fail "$program calls no fortified function"
done

# The version of the changelog's top entry is the package's.
changelog_version=$(gzip -dc "$work/root/usr/share/doc/tch-norms/changelog.gz" |
  sed -n '1s/^tch-norms (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's top entry is $changelog_version, not $version"
grep -qx 'License: not yet chosen' "$work/root/usr/share/doc/tch-norms/copyright" ||
  fail "the copyright file names a licence the owner has not chosen"

# lintian: no missing copyright or changelog, no bogus maintainer address,
# and none of its hardening tags.
if command -v lintian >/dev/null; then
  tags=$(lintian --no-cfg --tags no-copyright-file,no-changelog,bogus-mail-host,hardening-no-relro,hardening-no-fortify-functions,hardening-no-bindnow,hardening-no-pie "${deb[0]}" 2>/dev/null | grep -E "^[A-Z]: ")
  [ -z "$tags" ] || fail "lintian: $tags"
else
  echo "WARNING: lintian is not installed; its tags are not checked" >&2
fi

[ $failures -eq 0 ] && echo "the package holds what it should:" && echo "$info" | grep -E '^ (Package|Version|Depends|Recommends|Installed-Size):'
exit $((failures > 0))
