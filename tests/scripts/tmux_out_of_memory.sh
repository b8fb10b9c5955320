#!/usr/bin/env bash
# The real binary in a terminal under a limit of the address space: a search
# that grows until memory runs out ends in the "Out of memory." box, and the
# workbench goes on (the same search once more, then Bye!). A sanitized build
# cannot start under such a limit; tests/alloc covers it there.
# Usage: tmux_out_of_memory.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")
SRC=$(realpath "$2")
limit=600000
if ! (ulimit -v $limit; "$BIN" --help >/dev/null 2>&1); then
    echo "skipped: the binary does not start under ulimit -v $limit"
    exit 0
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup oom
cd "$work"
printf '%s\n' '$topic @r({$number})' '$para @r' '$rule @r(N) $if $add(N, 1, M), @r(M), $yes.' '$end_para' > rec.SAY
printf '%s\n' '@r(0).' > rec.ASK

keys() { $T send-keys -t t "$@"; }
type_text() { $T send-keys -t t -l "$1"; }

$T new-session -d -x 80 -y 25 -s t \
  "ulimit -v $limit; env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 '$BIN'; echo \"vorkel exited with \$?\"; sleep 60"
wait_for "[main] Type 1st letter of menu item"

keys d; wait_for "[view] Type 1st letter"
keys l; wait_for "File name (.SAY):"
type_text rec; keys Enter
wait_for "<description> loaded."
keys d; keys e; wait_for "EDIT  rec.SAY"
keys F10
wait_for "<description> compiled."
keys q; wait_for "[view] Type 1st letter"
keys l; wait_for "File name (.ASK):"
type_text rec; keys Enter
wait_for "<question> loaded."
keys q; keys e; keys F10
wait_for "<question> compiled."

for round in 1 2; do
    keys s
    wait_for " Out of memory. "
    keys Space
    wait_for "<search> not completed."
    wait_for "[main] Type 1st letter of menu item"
    screen | grep -qF "Out of memory." || fail "round $round: the Events window lacks the message"
done

keys b
wait_for "vorkel exited with 0"
echo "1 passed, 0 failed"
