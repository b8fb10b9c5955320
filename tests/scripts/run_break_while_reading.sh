#!/usr/bin/env bash
# vorkel run: Ctrl+C while $get or $key waits for input ends the search with
# the user break (exit 2, its message on stderr), not after the input ends.
# Usage: run_break_while_reading.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '$map !n -> {$number}\n' > r.SAY
printf '$get({$number}: X).' > get.ASK
printf '$key(K).' > key.ASK

for question in get.ASK key.ASK; do
    mkfifo input
    "$app" run r.SAY "$question" < input > out.txt 2> err.txt &
    pid=$!
    exec 3> input           # keeps the input open: the run waits for a line
    sleep 0.5
    kill -INT "$pid"
    status=0
    wait "$pid" || status=$?
    exec 3>&-
    rm input
    if [ "$status" -ne 2 ]; then
        echo "FAIL: $question: exit $status, expected 2"; cat err.txt; exit 1
    fi
    grep -q "^User break" err.txt || { echo "FAIL: $question: no user-break message"; cat err.txt; exit 1; }
    if grep -q "answer" out.txt; then
        echo "FAIL: $question: a count text was written"; cat out.txt; exit 1
    fi
done
echo "ok"
