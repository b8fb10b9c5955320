#!/usr/bin/env bash
# `vorkel check` on hostile texts: each must end with status 0 or 1 (never a
# crash or a signal), a rejected one with one "PATH:LINE:COLUMN: message" line.
# usage: check_bad_input.sh VORKEL_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0

# expect NAME STATUS [STDERR_PATTERN]
expect() {
  local name=$1 want=$2 pattern=${3:-}
  local args=("$name.SAY")
  [ -f "$name.ASK" ] && args+=("$name.ASK")
  timeout 60 "$binary" check "${args[@]}" >"$name.out" 2>"$name.err"
  local status=$?
  if [ $status -ne "$want" ]; then
    echo "FAIL $name: exit $status, expected $want"; head -c 400 "$name.err"; failed=1
  elif [ -n "$pattern" ] && ! grep -q -e "$pattern" "$name.err"; then
    echo "FAIL $name: stderr lacks '$pattern'"; head -c 400 "$name.err"; failed=1
  fi
}

repeat() { awk -v s="$1" -v n="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s", s }'; }

# Positions past 16 bits: accepted, and an error found at its line and column.
{ echo '$map !a -> {x}'; echo '$topic @p(!a)'; echo '$para @p'
  for i in $(seq 1 3000); do echo '$rule @p(x) $if $yes, $nl.'; done
  echo '$end_para'; } >long.SAY
expect long 0
{ cat long.SAY; printf '   $rulez\n'; } >long_error.SAY
expect long_error 1 "^long_error.SAY:3005:4: Not a <keyword>.$"

# Nesting far deeper than any parser takes: a clear message, no overflow.
{ echo '$map !t -> {$term}'; echo '$topic @p(!t)'; echo '$para @p'
  printf '$rule @p('; repeat 'f(' 100000; printf 'x'; repeat ')' 100000; echo ').'
  echo '$end_para'; } >deep_terms.SAY
expect deep_terms 1 '^deep_terms.SAY:4:'
{ echo '$map !t -> {$term}'; echo '$topic @p(!t)'; echo '$para @p'
  printf '$rule @p('; repeat '[' 100000; repeat ']' 100000; echo ').'
  echo '$end_para'; } >deep_lists.SAY
expect deep_lists 1 '^deep_lists.SAY:4:'
{ echo '$topic @p'; echo '$para @p'; printf '$rule @p $if '; repeat '(' 100000; repeat ')' 100000
  echo '.'; echo '$end_para'; } >deep_goals.SAY
expect deep_goals 1 '^deep_goals.SAY:3:'
{ repeat '{' 100000; } >deep_braces.SAY
expect deep_braces 1 '^deep_braces.SAY:1:'

# A million-element list is no nesting at all: accepted.
{ echo '$map !n -> *{$number}'; echo '$topic @p(!n)'; echo '$para @p'
  printf '$rule @p([0'; repeat ',1' 999999; echo ']).'; echo '$end_para'; } >long_list.SAY
expect long_list 0

# Unterminated strings and comments, stray bytes.
printf '$topic @p -> "never closed\n' >open_string.SAY
expect open_string 1 '^open_string.SAY:1:14: Unacceptable input.$'
printf '/* open\n' >open_comment.SAY
expect open_comment 1 '^open_comment.SAY:1:1: Unacceptable input.$'
head -c 200000 /dev/urandom >random.SAY
expect random 1 '^random.SAY:'

[ $failed -eq 0 ] && echo "hostile texts: all clean"
exit $failed
