#!/usr/bin/env bash
# ./run's build step (tch_build_for_run in scripts/setup.sh) on a copy of the
# repository's scripts, with cmake, dpkg-query and apt-get replaced by stubs
# that log their calls: the first call checks the packages, configures and
# builds only the program run; a second call with nothing changed runs none
# of them; a changed file builds again without configuring.
#   run_build_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
repo=$work/repo
mkdir -p "$repo/scripts" "$repo/src" "$work/bin"
cp "$source_dir/scripts/setup.sh" "$repo/scripts/"
echo 'int main() {}' >"$repo/src/main.cpp"
log=$work/calls
# cmake -S ... -B DIR configures (writes the cache); cmake --build DIR
# --target T makes the program T would be.
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "cmake $*" >>"$TCH_STUB_LOG"
if [ "$1" = "--build" ]; then
  case $4 in
    tch-norms) mkdir -p "$2/src/ui" && : >"$2/src/ui/tch-norms" && chmod +x "$2/src/ui/tch-norms" ;;
    tch-norms-cli) mkdir -p "$2/src/cli" && : >"$2/src/cli/tch-norms-cli" && chmod +x "$2/src/cli/tch-norms-cli" ;;
  esac
  echo "[100%] Built target $4"
else
  mkdir -p "${4}" && : >"$4/CMakeCache.txt"
fi
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "dpkg-query" >>"$TCH_STUB_LOG"
printf 'install ok installed'
STUB
printf '#!/bin/sh\necho apt-get >>"$TCH_STUB_LOG"\n' >"$work/bin/apt-get"
chmod +x "$work/bin/"*
export TCH_STUB_LOG=$log PATH="$work/bin:$PATH"

status=0
fail() {
  echo "FAIL: $*" >&2
  status=1
}
build() {
  : >"$log"
  (TCH_ROOT=$repo; . "$repo/scripts/setup.sh"; tch_build_for_run "$repo/build" "$1") \
    >"$work/out" 2>"$work/err" || fail "tch_build_for_run $1 failed: $(cat "$work/err")"
}
count() { grep -c "$1" "$log"; }

build tch-norms-cli
[ "$(count '^cmake -S')" -eq 1 ] || fail "the first build does not configure once: $(cat "$log")"
grep -qx "cmake --build $repo/build --target tch-norms-cli -j[0-9]*" "$log" ||
  fail "the first build does not build tch-norms-cli alone: $(cat "$log")"
[ "$(count '^dpkg-query')" -gt 0 ] || fail "the first build checks no packages"
grep -q 'Built target tch-norms-cli' "$work/err" || fail "the build's progress is not shown"
[ -s "$work/out" ] && fail "the build writes on standard output: $(cat "$work/out")"

sleep 1
build tch-norms-cli
[ -s "$log" ] && fail "a second build with nothing changed calls: $(cat "$log")"

# The desktop program is built of its own, once.
build tch-norms
grep -q -- '--target tch-norms ' "$log" || fail "tch-norms is not built: $(cat "$log")"
build tch-norms
[ -s "$log" ] && fail "a second desktop build with nothing changed calls: $(cat "$log")"

# A changed source builds again, without configuring.
sleep 1
touch "$repo/src/main.cpp"
build tch-norms-cli
grep -q -- '--build' "$log" || fail "a changed file is not built: $(cat "$log")"
[ "$(count '^cmake -S')" -eq 0 ] || fail "a changed file configures again: $(cat "$log")"
build tch-norms-cli
[ -s "$log" ] && fail "the build after a change is not remembered: $(cat "$log")"

# A program deleted is built again.
rm "$repo/build/src/cli/tch-norms-cli"
build tch-norms-cli
grep -q -- '--build' "$log" || fail "a missing program is not built: $(cat "$log")"

[ "$status" -eq 0 ] && echo "ok"
exit "$status"
