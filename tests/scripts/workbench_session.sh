#!/usr/bin/env bash
# The real binary in a terminal under tmux, as a new user goes: load the family
# example and compile it, load and compile its question, search and step
# through the answers with pausing, stop with Esc, then Bye!.
# Usage: workbench_session.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")
SRC=$(realpath "$2")
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: the terminal session was not tried" >&2
  exit 1
fi

WORK=$(mktemp -d)
T="tmux -L vorkel_session_$$ -f /dev/null"
trap '$T kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
cp "$SRC/examples/family.SAY" "$SRC/examples/family.ASK" "$WORK/"
cd "$WORK"

screen() { $T capture-pane -p -t t; }
# Waits until the screen shows the text (10 seconds at most: a loaded machine).
expect() {
  for _ in $(seq 300); do
    if screen | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "FAILED: the screen never showed: $1" >&2
  screen >&2
  exit 1
}
keys() { $T send-keys -t t "$@"; }
type_text() { $T send-keys -t t -l "$1"; }

$T new-session -d -x 80 -y 25 -s t \
  "env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 '$BIN'; echo \"vorkel exited with \$?\"; sleep 60"
expect "[main] Type 1st letter of menu item"
expect "<config.vrk> <=="

# The description: load, then edit/compile and accept with F10.
keys d; expect "[view] Type 1st letter"
keys l; expect "File name (.SAY):"
type_text family; keys Enter
expect "<description> loaded."
keys d; expect "family.SAY"
keys e; expect "The given description..."
expect "EDIT  family.SAY"
keys F10
expect "<description> compiled."

# The question, the same way.
keys q; expect "[view] Type 1st letter"
keys l; expect "File name (.ASK):"
type_text family; keys Enter
expect "<question> loaded."
keys q; keys e; expect "The given question..."
keys F10
expect "<question> compiled."

# Search: the question, the first answer and the pause; the next answer; Esc.
keys s
expect "The answers that..."
expect "@ancestor(ann,Who)."
expect "Who->bob"
expect "Press any key other than ESC to see next <answer>."
keys Space
expect "Who->beth"
sleep 0.1
keys Escape
expect "2 <answer>s."
expect "[ press SPACE bar ]"
keys x; sleep 0.1
screen | grep -qF "[ press SPACE bar ]" || { echo "FAILED: the end prompt went on a key other than Space" >&2; exit 1; }
keys Space
expect "exit <search> mode."
expect "<search> discontinued."
expect "<search> completed."

# Bye!: nothing was changed, so the program ends at once.
keys b
expect "vorkel exited with 0"
echo "1 passed, 0 failed"
