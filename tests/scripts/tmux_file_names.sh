#!/usr/bin/env bash
# File names with characters beyond ASCII in a real terminal: a name typed
# in the file-name dialog is the file's UTF-8 name on disk, and the names
# the workbench shows (the list of the dialog, the view's title, the Events
# window, its questions) show those characters, not their UTF-8 bytes.
# Usage: tmux_file_names.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup names
cd "$work"
printf '$map !p -> {a}\n' > "café.SAY"

$T new-session -d -x 80 -y 25 -s t \
    "cd '$work'; env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 '$app'; echo \"EXIT=\$?\"; sleep 600"
wait_for "[main] Type 1st letter"

# load NAME: the description's load dialog from the main menu, NAME typed,
# Enter; from its text menu with load_here.
load() {
    $T send-keys -t t d
    load_here "$1"
}
load_here() {
    wait_for "edit/compile text"
    $T send-keys -t t l
    wait_for "File name (.SAY):"
    [ -z "$1" ] || $T send-keys -t t -l "$1"
    $T send-keys -t t Enter
}

# The typed name finds the file.
load "café"
wait_for "<description> loaded."
screen | grep -qF "doesn't exist" && fail "the typed name did not find café.SAY"
$T send-keys -t t d
wait_for "─café.SAY─"
wait_for '$map !p -> {a}'

# Renamed to a new name and saved: the file on disk has that name in UTF-8.
$T send-keys -t t r
wait_for "File name (.SAY): $work/café.SAY"
$T send-keys -t t C-y
$T send-keys -t t -l "Ünter"
$T send-keys -t t Enter
wait_for "renamed & marked."
$T send-keys -t t d
wait_for "─Ünter.SAY─"
$T send-keys -t t s
wait_for "File name (.SAY): $work/Ünter.SAY"
$T send-keys -t t Enter
wait_for "<description> saved."
[ -f "$work/Ünter.SAY" ] || fail "no file Ünter.SAY: $(ls "$work")"
[ "$(cat "$work/Ünter.SAY")" = "$(cat "$work/café.SAY")" ] || fail "Ünter.SAY does not hold the text"

# The list of an empty line shows both names as they are spelled.
load ""
wait_for "│ café.SAY"
wait_for "│ Ünter.SAY"
# A mask with such a character matches it as one character.
$T send-keys -t t Escape
sleep 0.2
load_here "caf?.*"
wait_for "│ café.SAY"
screen | grep -qF "│ Ünter.SAY" && fail "caf?.* matched Ünter.SAY"
$T send-keys -t t Enter
wait_for "<description> loaded."
# A missing name is named in its question as typed.
load "naïve"
wait_for '"naïve.SAY" doesn'"'"'t exist: load nil text?'
$T send-keys -t t y
wait_for "<description> loaded."
screen | grep -qF "$(basename "$work")/naïve.SAY" || fail "the Events window does not show the path as typed"

$T send-keys -t t b
wait_for "EXIT=0"
echo "ok"
