#!/usr/bin/env bash
# The size notice and the ways out of the workbench under tmux: the notice on
# a cleared terminal after a larger one, Ctrl+Q at the notice keeping the
# text being edited, and Ctrl+C kept from the make that started the program.
# Usage: tmux_resize_quit.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup resize
runs=0
cd "$work"

start() {  # start WIDTH HEIGHT COMMAND; each run on a server of its own
    $T kill-server 2>/dev/null || true
    runs=$((runs + 1))
    T="tmux -L vorkel_resize_$$_$runs -f /dev/null"
    $T new-session -d -x "$1" -y "$2" -s t "cd '$work'; env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 $3; sleep 600"
}
menu="About  Bye!  Description  Question  Search  UI  Xos"

# A larger terminal first, then a too small one: nothing of the larger
# screen is left around the notice.
start 80 25 "'$app'; echo \"EXIT=\$?\""
wait_for "$menu"
$T resize-window -t t -x 120 -y 40
sleep 0.5
$T send-keys -t t d
wait_for "[view]"
$T send-keys -t t Enter
wait_for "The given description..."
$T resize-window -t t -x 80 -y 24
wait_for "needs 80×25, this terminal is 80×24; enlarge it"
wait_for "Ctrl+Q"
leftover=$(screen | grep -vF -e "needs 80×25" -e "Ctrl+Q" -e "changed texts" -e ".unsaved" | tr -d ' \n')
[ -z "$leftover" ] || fail "the notice stands among leftovers: $leftover"
$T resize-window -t t -x 60 -y 20
wait_for "this terminal is 60×20"
leftover=$(screen | grep -vF -e "needs 80×25" -e "Ctrl+Q" -e "changed" -e "files" -e ".unsaved" -e "enlarge" | tr -d ' \n')
[ -z "$leftover" ] || fail "the narrow notice stands among leftovers: $leftover"

# Back to 80 x 25: the editor again; a text typed, then Ctrl+Q at the notice
# ends the program and keeps the text beside where it would go.
$T resize-window -t t -x 80 -y 25
wait_for "The given description..."
$T send-keys -t t C-y
$T send-keys -t t -l 'kept text'
wait_for "kept text"
$T resize-window -t t -x 70 -y 22
wait_for "Ctrl+Q"
$T send-keys -t t C-q
wait_for "EXIT=0"
screen | tr -d "\n" | grep -qF "is kept in $work/unsaved.SAY.unsaved" || fail "no report of the kept text"
[ "$(cat "$work/unsaved.SAY.unsaved")" = "kept text" ] || fail "the kept text is not the edited one"
[ "$($T display -p -t t '#{alternate_on}')" = 0 ] || fail "alternate screen left on"

# A long search reads no keys, yet a resize shows the notice at once, and the
# search window comes back whole once the terminal is large enough again;
# Ctrl+Q at the notice ends the program in the middle of a search.
echo '$repeat ($yes) $until ($zap).' > "$work/forever.ASK"
start 80 25 "'$app'; echo \"EXIT=\$?\""
wait_for "$menu"
$T send-keys -t t q
wait_for "[view]"
$T send-keys -t t l
wait_for "File name"
$T send-keys -t t -l forever
$T send-keys -t t Enter
wait_for "<question> loaded."
$T send-keys -t t q
wait_for "[view]"
$T send-keys -t t e
wait_for "The given question..."
$T send-keys -t t F10
wait_for "<question> compiled."
$T send-keys -t t s
wait_for '$if$repeat'
sleep 0.5
$T resize-window -t t -x 70 -y 20
wait_for "this terminal is 70×20"
$T resize-window -t t -x 80 -y 25
wait_for "ESC=exit"
screen | grep -qF "The answers that..." || fail "the search window is not back after the resize"
$T send-keys -t t C-c
wait_for "User break"
$T send-keys -t t Space
wait_for "exit <search> mode."
# The notice's Ctrl+Q is read while the search runs, too.
$T send-keys -t t s
wait_for '$if$repeat'
$T resize-window -t t -x 70 -y 20
wait_for "this terminal is 70×20"
$T send-keys -t t x Escape
sleep 0.2
$T send-keys -t t C-q
wait_for "EXIT=0"
screen | grep -qF "ended with Ctrl+Q at the size notice" || fail "no report of the Ctrl+Q"

# Ctrl+C in the workbench does not reach the make that started it: make
# exits 0 after Bye! and the next command runs.
printf 'run:\n\t%s\n' "$app" > "$work/Makefile"
start 80 25 "make -s run; echo \"MAKE=\$?\"; echo NEXT-RAN"
wait_for "$menu"
$T send-keys -t t C-c
sleep 0.3
$T send-keys -t t C-c
sleep 0.3
$T send-keys -t t a
wait_for "Vorkel Prototype"
$T send-keys -t t Escape
sleep 0.2
$T send-keys -t t b
wait_for "NEXT-RAN"
screen | grep -qF "MAKE=0" || fail "make did not exit 0 after Bye!"
screen | grep -qF "Interrupt" && fail "make saw the Ctrl+C"
echo "ok"
