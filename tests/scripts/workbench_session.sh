#!/usr/bin/env bash
# The real binary in a terminal under tmux, as a new user goes: load the family
# example and compile it, load and compile its question, search and step
# through the answers with pausing, stop with Esc, then Bye!.
# Usage: workbench_session.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")
SRC=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup session
cp "$SRC/examples/family.SAY" "$SRC/examples/family.ASK" "$work/"
cd "$work"

keys() { $T send-keys -t t "$@"; }
type_text() { $T send-keys -t t -l "$1"; }

$T new-session -d -x 80 -y 25 -s t \
  "env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 '$BIN'; echo \"vorkel exited with \$?\"; sleep 60"
wait_for "[main] Type 1st letter of menu item"
wait_for "<config.vrk> <=="

# The description: load, then edit/compile and accept with F10.
keys d; wait_for "[view] Type 1st letter"
keys l; wait_for "File name (.SAY):"
type_text family; keys Enter
wait_for "<description> loaded."
keys d; wait_for "family.SAY"
keys e; wait_for "The given description..."
wait_for "EDIT  family.SAY"
keys F10
wait_for "<description> compiled."

# The question, the same way.
keys q; wait_for "[view] Type 1st letter"
keys l; wait_for "File name (.ASK):"
type_text family; keys Enter
wait_for "<question> loaded."
keys q; keys e; wait_for "The given question..."
keys F10
wait_for "<question> compiled."

# Search: the question, the first answer and the pause; the next answer; Esc.
keys s
wait_for "The answers that..."
wait_for "@ancestor(ann,Who)."
wait_for "Who->bob"
wait_for "Press any key other than ESC to see next <answer>."
keys Space
wait_for "Who->beth"
sleep 0.1
keys Escape
wait_for "2 <answer>s."
wait_for "[ press SPACE bar ]"
keys x; sleep 0.1
screen | grep -qF "[ press SPACE bar ]" || fail "the end prompt went on a key other than Space"
keys Space
wait_for "exit <search> mode."
wait_for "<search> discontinued."
wait_for "<search> completed."

# Bye!: nothing was changed, so the program ends at once.
keys b
wait_for "vorkel exited with 0"
echo "1 passed, 0 failed"
