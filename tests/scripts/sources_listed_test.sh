#!/usr/bin/env bash
# Every source file under src/ is built: each .cpp appears in the
# CMakeLists.txt of its folder or of the nearest folder above that has one.
# A file left out of its list would not be compiled nor its functions linked.
#   tests/scripts/sources_listed_test.sh SOURCE_DIR
set -u
src=${1:?the source directory}/src
missing=0
while IFS= read -r file; do
  dir=$(dirname "$file")
  list=$dir/CMakeLists.txt
  while [ ! -f "$list" ] && [ "$dir" != "$src" ]; do
    dir=$(dirname "$dir")
    list=$dir/CMakeLists.txt
  done
  name=${file#"$dir"/}
  if ! grep -qE "(^|[[:space:](])$name([[:space:])]|$)" "$list" 2>/dev/null; then
    echo "${file#"$src"/} is not listed in ${list#"$src"/}"
    missing=1
  fi
done < <(find "$src" -name '*.cpp' | sort)
exit $missing
