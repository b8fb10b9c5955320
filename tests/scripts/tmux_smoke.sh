#!/usr/bin/env bash
# The real binary in a pseudo-terminal under tmux: start, About, Bye!; the
# screen at each step, the program's exit, the settings file written in the
# current directory and the terminal left as it was found.
# Usage: tmux_smoke.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
app=$(readlink -f "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup smoke
cd "$work"

$T new-session -d -x 80 -y 25 -s t \
    "env TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 '$app'; s=\$?; stty -a > '$work/after.txt'; echo \"EXIT=\$s\"; sleep 600"

wait_for "About  Bye!  Description  Question  Search  UI  Xos"
wait_for "[main] Type 1st letter of menu item or highlight & type CR/Enter"
wait_for "<config.vrk> <== "
wait_for "Events"
[ "$($T display -p -t t '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
line=$(screen | sed -n 18p)
# The path of the settings file, shortened at the front to fit the window.
case "$line" in "│<config.vrk> <== /"*CONFIG.VRK*|"│<config.vrk> <== .../"*CONFIG.VRK*) ;; *) fail "Events line: $line" ;; esac

$T send-keys -t t a
wait_for "Vorkel Prototype"
$T send-keys -t t Enter
wait_gone "Vorkel Prototype"

$T send-keys -t t b
wait_for "EXIT=0"
[ "$($T display -p -t t '#{alternate_on}')" = 0 ] || fail "alternate screen left on"
[ -s "$work/CONFIG.VRK" ] || fail "CONFIG.VRK not written in the current directory"
[ "$(head -c 15 "$work/CONFIG.VRK")" = "Vorkel config 1" ] || fail "CONFIG.VRK signature"
grep -q -- " icanon" "$work/after.txt" || fail "icanon not restored"
grep -q -- " echo" "$work/after.txt" || fail "echo not restored"
echo "ok"
