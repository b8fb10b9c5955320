#!/usr/bin/env bash
# Golden files of `vorkel check`: for every tests/golden/NAME.SAY (with
# NAME.ASK when present), and for every examples/NAME.SAY, the stdout,
# stderr and exit status must equal tests/golden/NAME.expected (for the
# examples tests/golden/examples/NAME.expected). Then the round trip: the
# print of an accepted text compiles, and so does its print, to the same.
# usage: check_golden.sh VORKEL_BINARY SOURCE_DIR   (UPDATE=1 rewrites the expected files)
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stdout, then stderr, then the exit status, as one text
run_check() {
  "$binary" check "$@" >"$work/stdout" 2>"$work/stderr"
  local status=$?
  cat "$work/stdout"
  echo "--- stderr"
  cat "$work/stderr"
  echo "--- exit $status"
}

# The print of the text accepted as SLOT ("<description>" or "<question>").
print_of() {
  awk -v head="$1 accepted:" '
    $0 == head { on = 1; next }
    on && $0 == "Scanning..." { on = 0 }
    on { print }' "$2"
}

# Compiles the print of an accepted text again, and the print of that print,
# and compares the last two: the print of a print is a fixed point. (The
# first print may order topic lines differently from the table that prints
# them again: a paragraph moves its topic to the end of the table, and every
# topic line is printed before the first paragraph.) An unmapped logo prints
# as a comment and a make goal without its logo, so such prints are not
# texts of the language and are left out.
# reprint FROM TO: compiles the prints in FROM and writes the output to TO.
reprint() {
  print_of "<description>" "$work/$1" >"$work/$1.SAY"
  local texts=("$work/$1.SAY")
  if [ "$has_question" = 1 ]; then
    print_of "<question>" "$work/$1" >"$work/$1.ASK"
    texts+=("$work/$1.ASK")
  fi
  if grep -q -e '/\* nil_mapping \*/' -e '\$make(' "${texts[@]}"; then
    return 2
  fi
  "$binary" check "${texts[@]}" >"$work/$2" 2>"$work/$2.err" && return 0
  echo "FAIL $name: the print does not compile again"; cat "$work/$2.err"
  return 1
}

round_trip() {
  name=$1; shift
  has_question=0
  [ $# -gt 1 ] && has_question=1
  "$binary" check "$@" >"$work/first" 2>/dev/null
  reprint first second
  case $? in 2) return 0 ;; 1) return 1 ;; esac
  reprint second third || return 1
  local slot status=0
  for slot in "<description>" "<question>"; do
    if ! diff -u <(print_of "$slot" "$work/second") <(print_of "$slot" "$work/third"); then
      echo "FAIL $name: the print of the $slot print differs"; status=1
    fi
  done
  return $status
}

failed=0
cases=0
# run_dir TEXT_DIR EXPECTED_DIR
run_dir() {
  cd "$1" || exit 1
  local say name args
  for say in *.SAY; do
    [ -f "$say" ] || continue
    name=${say%.SAY}
    args=("$say")
    [ -f "$name.ASK" ] && args+=("$name.ASK")
    cases=$((cases + 1))
    run_check "${args[@]}" >"$work/actual"
    if [ "${UPDATE:-0}" = 1 ]; then
      cp "$work/actual" "$2/$name.expected"
    elif ! diff -u "$2/$name.expected" "$work/actual"; then
      echo "FAIL $name"; failed=1
      continue
    fi
    if grep -q '^--- exit 0$' "$work/actual"; then
      round_trip "$name" "${args[@]}" || failed=1
    fi
  done
}

run_dir "$source_dir/tests/golden" "$source_dir/tests/golden"
run_dir "$source_dir/examples" "$source_dir/tests/golden/examples"
[ $cases -gt 0 ] || { echo "no golden cases found"; exit 1; }
echo "$cases golden cases"
exit $failed
