#!/usr/bin/env bash
# The editor in a real terminal under tmux: open it on the description, type,
# hand the text to an external editor (F8) and take it back, read the help
# (F1), zoom, compile (F10), and leave. The external editor must find the
# terminal in its normal modes, and the workbench must get its keys back.
# Usage: tmux_editor.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup editor
cd "$work"

# The "external editor": notes the terminal modes it was given, then edits.
cat > "$work/fake-editor" <<'SCRIPT'
#!/bin/sh
stty -a > "$(dirname "$0")/during.txt"
sed -i 's/nil/NIL/' "$1"
SCRIPT
chmod +x "$work/fake-editor"

$T new-session -d -x 80 -y 25 -s t \
    "env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 VISUAL='$work/fake-editor' '$app'; s=\$?; stty -a > '$work/after.txt'; echo \"EXIT=\$s\"; sleep 600"
wait_for "[main] Type 1st letter"
$T send-keys -t t d
wait_for "edit/compile text"
$T send-keys -t t e
wait_for "EDIT"
wait_for "Line 1  Col 1  Insert"

$T send-keys -t t F8
wait_for "/* NIL text */"
grep -q -- " icanon" "$work/during.txt" || fail "the external editor did not get a normal terminal"
grep -q -- " echo" "$work/during.txt" || fail "the external editor did not get echo"

$T send-keys -t t End Left Left Left
$T send-keys -t t -l ' ok'
wait_for "/* NIL text ok */"
wait_for "Line 1  Col 15  Insert"

$T send-keys -t t F1
wait_for "VORKEL HELP"
# No help line is wider than the window: Right leaves the view where it is.
$T send-keys -t t Right Right Right
sleep 0.5
screen | grep -qF "│Vorkel is a workbench" || fail "the help scrolled sideways past its lines"
$T send-keys -t t Escape
sleep 0.2
wait_for "/* NIL text ok */"

$T send-keys -t t F10
wait_for "<description> compiled."

$T send-keys -t t b
wait_for "Discard changes in <description>?"
$T send-keys -t t y
wait_for "EXIT=0"
grep -q -- " icanon" "$work/after.txt" || fail "icanon not restored"
echo "ok"
