#!/usr/bin/env bash
# Golden files of `vorkel run`: for every tests/run_golden/NAME.ASK, runs
# NAME.SAY with it (stdin from NAME.in when present, --log when NAME.log
# exists) in tests/run_golden, and for the benchmark programs named below,
# bench/NAME.SAY with bench/NAME.ASK. The stdout, stderr and exit status must
# equal NAME.expected (bench_NAME.expected for the benchmarks).
# usage: run_golden.sh VORKEL_BINARY SOURCE_DIR   (UPDATE=1 rewrites the expected files)
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases="$source_dir/tests/run_golden"
failed=0

run_case() {  # directory, expected file, description, question, stdin, log flag
  local dir=$1 expected=$2 say=$3 ask=$4 input=$5 log=$6
  (
    cd "$dir" || exit 1
    if [ -n "$log" ]; then
      "$binary" run --log "$say" "$ask" <"$input" >"$work/stdout" 2>"$work/stderr"
    else
      "$binary" run "$say" "$ask" <"$input" >"$work/stdout" 2>"$work/stderr"
    fi
    echo $? >"$work/status"
  )
  {
    cat "$work/stdout"
    echo "--- stderr"
    cat "$work/stderr"
    echo "--- exit $(cat "$work/status")"
  } >"$work/actual"
  if [ "${UPDATE:-0}" = 1 ]; then
    cp "$work/actual" "$expected"
  elif ! diff -u "$expected" "$work/actual"; then
    echo "FAILED: $ask"
    failed=1
  fi
}

for ask in "$cases"/*.ASK; do
  name=$(basename "$ask" .ASK)
  input=/dev/null
  [ -f "$cases/$name.in" ] && input="$cases/$name.in"
  log=""
  [ -f "$cases/$name.log" ] && log=1
  run_case "$cases" "$cases/$name.expected" "$name.SAY" "$name.ASK" "$input" "$log"
done

for name in count queens fact bigfib; do
  run_case "$source_dir/bench" "$cases/bench_$name.expected" "$name.SAY" "$name.ASK" /dev/null ""
done

exit $failed
