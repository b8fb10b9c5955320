#!/usr/bin/env bash
# Terminal plumbing of the real binary under tmux: the size notice and the
# redraw after a resize, Ctrl+C and unknown escape sequences in the menu, an
# 8-colour terminal, and the terminal restored after a crash.
# Usage: tmux_terminal.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup term
runs=0
cd "$work"

start() {  # start TERM WIDTH HEIGHT; each run on a server of its own
    $T kill-server 2>/dev/null || true
    runs=$((runs + 1))
    T="tmux -L vorkel_term_$$_$runs -f /dev/null"
    rm -f "$work/after.txt"
    $T new-session -d -x "$2" -y "$3" -s t \
        "env TERM=$1 LANG=C.UTF-8 ESCDELAY=25 SHELL=/bin/sh '$app'; echo \"EXIT=\$?\"; stty -a > '$work/after.txt'; sleep 600"
}
menu="About  Bye!  Description  Question  Search  UI  Xos"

# Too small: the notice, keys ignored; big enough: the whole screen.
start tmux-256color 80 24
wait_for "needs 80×25, this terminal is 80×24; enlarge it"
$T send-keys -t t a
sleep 0.3
$T resize-window -t t -x 80 -y 25
wait_for "$menu"
screen | grep -q "Vorkel Prototype" && fail "a key typed during the notice was used"
$T resize-window -t t -x 100 -y 30
sleep 0.3
wait_for "$menu"
$T resize-window -t t -x 80 -y 25

# Ctrl+C and junk sequences keep the menu working and leave no stray text.
$T send-keys -t t C-c C-c C-c
sleep 0.3
$T send-keys -t t -H 1b 5b 39 39 3b 39 39 7e
$T send-keys -t t -H 1b 5b 31 3b 35 44
$T send-keys -t t -H 1b 5b 3f 31 30 34 39 68
sleep 0.3
[ "$(screen | sed -n 2,15p | tr -d ' \n')" = "" ] || fail "stray text on the screen"
$T send-keys -t t a
wait_for "Vorkel Prototype"
$T send-keys -t t Escape
sleep 0.2

# Xos: the user's shell with ordinary terminal settings, then the screen back.
$T send-keys -t t x
wait_for "Type exit to return"
$T send-keys -t t -l "stty -a | grep -q ' icanon' && echo SHELL-TTY-\$((40+2))"
$T send-keys -t t Enter
wait_for "SHELL-TTY-42"
$T send-keys -t t -l "exit"
$T send-keys -t t Enter
wait_for "$menu"
wait_for "<config.vrk> <== "
$T send-keys -t t a
wait_for "Vorkel Prototype"
$T send-keys -t t Escape
sleep 0.2
$T send-keys -t t b
wait_for "EXIT=0"

# An 8-colour terminal without Unicode box drawing from the program's side.
start screen 80 25
wait_for "$menu"
wait_for "Events"
$T capture-pane -p -e -t t | grep -q $'\e\\[3[0-7]' || fail "no colours under TERM=screen"

# A crash: the fatal-signal handler puts the terminal back.
pane=$($T display -p -t t '#{pane_pid}')
pid=$(ps -o pid= --ppid "$pane" | tr -d ' ' | head -1)
[ -n "$pid" ] || fail "no program process"
kill -SEGV "$pid"
wait_for "EXIT=139"
[ "$($T display -p -t t '#{alternate_on}')" = 0 ] || fail "alternate screen left on after the crash"
for _ in $(seq 100); do [ -s "$work/after.txt" ] && break; sleep 0.1; done
grep -q -- " icanon" "$work/after.txt" || fail "icanon not restored after the crash"
grep -q -- " echo " "$work/after.txt" || fail "echo not restored after the crash"
echo "ok"
