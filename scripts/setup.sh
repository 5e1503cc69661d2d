#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, only what is missing.
# Sourced by ./test and ./run.
tch_install_missing() {
  # qt6-translations-l10n: Qt's own texts (context menus, standard buttons)
  # in Russian for the desktop application.
  local wanted=(cmake g++ make libgtest-dev nlohmann-json3-dev qt6-base-dev qt6-translations-l10n xvfb xauth
    fonts-liberation2 python3 locales "$@")
  # SHA-256 of the norm table files on the norm sheet: libmd.
  wanted+=(libmd-dev)
  # The channel register: SOCI with its SQLite and PostgreSQL backends (their
  # headers include SQLite's and libpq's); the register tests start a
  # PostgreSQL server of their own and check an SQLite file with sqlite3.
  wanted+=(libsoci-dev libsqlite3-dev libpq-dev postgresql sqlite3)
  # The plots window saves a plot as SVG: Qt SVG's QSvgGenerator.
  wanted+=(qt6-svg-dev)
  # The tests read the exported PDF back: pdfinfo, pdftotext, pdffonts.
  wanted+=(poppler-utils)
  # Clang's runtime holds FuzzedDataProvider.h, which the fuzz targets' replay
  # needs in every build.
  wanted+=(libclang-rt-14-dev)
  # The fuzz targets of the documents parse the HTML sheets as XML with expat.
  wanted+=(libexpat1-dev)
  # Packaging and its tests: dpkg-shlibdeps (dpkg-dev, file), the desktop
  # entry's validator, man -l.
  wanted+=(dpkg-dev file desktop-file-utils man-db)
  local missing=()
  local pkg
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}" >&2
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null &&
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# What the benchmarks need besides (./test --bench, bench/start_up.sh): Google
# Benchmark, hyperfine and GNU time for the CLI figures, the X client library's
# headers for bench/dialog_watch (which sees a window appear).
TCH_BENCH_PACKAGES=(libbenchmark-dev hyperfine time libxcb1-dev valgrind)

# Configures and builds the tree in $1 with the extra cmake options
# that follow.
tch_build() {
  local dir=$1
  shift
  # Configuring again is cheap and picks up folders added since the last run.
  cmake -S "$TCH_ROOT" -B "$dir" "$@" >/dev/null || return 1
  cmake --build "$dir" -j"$(nproc)" >/dev/null || {
    # Show the errors on a failed build.
    cmake --build "$dir" -j1
    return 1
  }
}

# Builds only `target` in the tree in $1, for ./run, with the build's
# progress on standard error (standard output is the program's). The packages
# are checked and the tree is configured only when needed: a stamp in the
# tree records the last build that succeeded, and when no file of the
# repository is newer than it and the program is there, nothing is checked,
# configured or built, so that a second ./run starts the program at once.
tch_build_for_run() {
  local dir=$1 target=$2
  local stamp=$dir/.run-stamp-$target
  local exe=$dir/src/ui/tch-norms
  [ "$target" = tch-norms-cli ] && exe=$dir/src/cli/tch-norms-cli
  if [ -f "$stamp" ] && [ -x "$exe" ] && [ -z "$(tch_newer_than "$stamp")" ]; then
    return 0
  fi
  tch_install_missing || return 1
  mkdir -p "$dir" || return 1
  # Taken before the build, so that a file changed while it runs is built
  # at the next ./run.
  local started=$dir/.run-stamp-started
  : >"$started" || return 1
  # The first build configures the tree; later ones leave it to cmake
  # --build, which configures again by itself when a CMakeLists.txt changed.
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$TCH_ROOT" -B "$dir" >&2 || return 1
  fi
  cmake --build "$dir" --target "$target" -j"$(nproc)" >&2 || return 1
  mv -f "$started" "$stamp"
}

# The first file or folder of the repository (build trees and .git left out)
# changed after the file $1, or nothing.
tch_newer_than() {
  find "$TCH_ROOT" -mindepth 1 \( -path "$TCH_ROOT/.git" -o -path "$TCH_ROOT/build*" \) -prune \
    -o -newer "$1" -print -quit
}

# The locales the tests run in besides C: users' Russian desktops (UTF-8 and
# Windows-1251) and another comma-decimal locale. Made with localedef as
# root; a locale that cannot be made is named, and its runs skip.
TCH_TEST_LOCALES=(ru_RU.UTF-8 ru_RU.CP1251 de_DE.UTF-8)
tch_make_locales() {
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  local name lang charmap
  for name in "${TCH_TEST_LOCALES[@]}"; do
    lang=${name%%.*}
    charmap=${name#*.}
    if LC_ALL=$name locale charmap 2>/dev/null | grep -qix "$charmap"; then
      continue
    fi
    "${sudo[@]}" localedef -i "$lang" -f "$charmap" "$name" 2>/dev/null
    if ! LC_ALL=$name locale charmap 2>/dev/null | grep -qix "$charmap"; then
      echo "WARNING: locale $name cannot be made; the tests in it will skip" >&2
    fi
  done
  return 0
}
