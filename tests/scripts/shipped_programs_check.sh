#!/usr/bin/env bash
# Every shipped program (examples/ and bench/) compiles: `vorkel check` accepts
# each description with its question, with no singleton warning.
# usage: shipped_programs_check.sh VORKEL_BINARY SOURCE_DIR
set -u
vorkel=$1
source_dir=$2
failed=0
checked=0
for say in "$source_dir"/examples/*.SAY "$source_dir"/bench/*.SAY; do
  ask=${say%.SAY}.ASK
  if [ ! -f "$ask" ]; then
    echo "missing question for $say"
    failed=1
    continue
  fi
  errors=$(cd "$(dirname "$say")" && "$vorkel" check "$(basename "$say")" "$(basename "$ask")" 2>&1 >/dev/null)
  status=$?
  checked=$((checked + 1))
  if [ $status -ne 0 ] || [ -n "$errors" ]; then
    echo "FAILED: vorkel check $say $ask (exit $status)"
    printf '%s\n' "$errors"
    failed=1
  fi
done
if [ $checked -lt 13 ]; then
  echo "expected at least 13 programs, checked $checked"
  failed=1
fi
exit $failed
