#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, only what is missing.
# Sourced by ./test and ./run.
tch_install_missing() {
  local wanted=(cmake g++ make libgtest-dev nlohmann-json3-dev qt6-base-dev xvfb xauth fonts-liberation2 python3 "$@")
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

# Configures and builds the tree in $1 with the extra cmake options
# that follow.
tch_build() {
  local dir=$1
  shift
  # Configuring again is cheap and picks up folders added since the last run.
  cmake -S "$TCH_ROOT" -B "$dir" "$@" >/dev/null || return 1
  cmake --build "$dir" -j"$(nproc)" -- --no-print-directory >/dev/null || {
    # Show the errors on a failed build.
    cmake --build "$dir" -j1
    return 1
  }
}
