#!/usr/bin/env bash
# Golden runs of the shipped examples: for every examples/NAME.SAY with its
# NAME.ASK, `vorkel run` (started in examples/, so that data files are found)
# must give the stdout, stderr and exit status of tests/golden/run/NAME.expected.
# Standard input comes from tests/golden/run/NAME.input when there is one.
# usage: examples_run.sh VORKEL_BINARY SOURCE_DIR   (UPDATE=1 rewrites the expected files)
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
golden=$source_dir/tests/golden/run
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
cases=0
cd "$source_dir/examples" || exit 1
for say in *.SAY; do
  name=${say%.SAY}
  [ -f "$name.ASK" ] || continue
  input=/dev/null
  [ -f "$golden/$name.input" ] && input=$golden/$name.input
  cases=$((cases + 1))
  timeout 60 "$binary" run "$say" "$name.ASK" <"$input" >"$work/stdout" 2>"$work/stderr"
  status=$?
  { cat "$work/stdout"; echo "--- stderr"; cat "$work/stderr"; echo "--- exit $status"; } >"$work/actual"
  if [ "${UPDATE:-0}" = 1 ]; then
    cp "$work/actual" "$golden/$name.expected"
  elif ! diff -u "$golden/$name.expected" "$work/actual"; then
    echo "FAIL $name"
    failed=1
  fi
done
[ $cases -gt 0 ] || { echo "no examples found"; exit 1; }
echo "$cases example runs"
exit $failed
