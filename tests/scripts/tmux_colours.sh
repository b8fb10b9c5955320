#!/usr/bin/env bash
# The editor's token colours in a real terminal under tmux: every kind of
# token of a description in its own colour (read back with capture-pane -e),
# F6 switching them off, and the same text in 8 colours (TERM=screen) and in
# monochrome (NO_COLOR), where the colours become bold and plain.
# Usage: tmux_colours.sh VORKEL_BINARY SOURCE_DIR
set -euo pipefail
BIN=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/lib/tmux_lib.sh"
tmux_setup colours
cd "$work"

cat > KINDS.SAY <<'TEXT'
/* every kind, /* nested */
   over two lines */
$map !colour -> {red; green}
$topic @paint(!colour, {$number})
$rule @paint(red, 42) $if $put({$quote}: "hot"), X = 'a', Y = ^59^, # = 7 %.
TEXT

keys() { $T send-keys -t t "$@"; }

# The screen as runs of equal attributes, one a line: "fg bg bold|text",
# where fg and bg are xterm-256 numbers (38;5;n / 48;5;n), "a" and an ANSI
# number (30-37 / 40-47), or "-" for the terminal's default. Attributes carry
# across lines, as capture-pane -e writes only their changes.
runs() {
    $T capture-pane -p -e -t t | awk '
        function reset() { fg = "-"; bg = "-"; bold = 0 }
        function emit(text) { if (text != "") print fg " " bg " " bold "|" text }
        function apply(params,   n, p, i) {
            n = split(params, p, ";")
            if (n == 0) reset()
            for (i = 1; i <= n; i++) {
                if (p[i] == "" || p[i] == 0) reset()
                else if (p[i] == 1) bold = 1
                else if (p[i] == 22) bold = 0
                else if (p[i] == 38 && p[i + 1] == 5) { fg = p[i + 2]; i += 2 }
                else if (p[i] == 48 && p[i + 1] == 5) { bg = p[i + 2]; i += 2 }
                else if (p[i] >= 30 && p[i] <= 37) fg = "a" (p[i] - 30)
                else if (p[i] >= 40 && p[i] <= 47) bg = "a" (p[i] - 40)
                else if (p[i] == 39) fg = "-"
                else if (p[i] == 49) bg = "-"
            }
        }
        BEGIN { reset() }
        {
            n = split($0, piece, "\033\\[")
            emit(piece[1])
            for (k = 2; k <= n; k++) {
                m = index(piece[k], "m")
                apply(substr(piece[k], 1, m - 1))
                emit(substr(piece[k], m + 1))
            }
        }'
}

# expect_run "fg bg bold" TEXT: soon some run shows exactly TEXT (blanks at
# its end aside) in those attributes.
expect_run() {
    local dump
    for _ in $(seq 50); do
        dump=$(runs | sed 's/ *$//')
        grep -qxF -- "$1|$2" <<<"$dump" && return 0
        sleep 0.1
    done
    echo "--- runs:"; echo "$dump"
    fail "no run '$2' with attributes '$1'"
}

# Ends the session "t" and waits until its workbench has gone, so that
# nothing writes into the scratch folder after the test.
end_session() {
    local shell_pid app_pid
    $T has-session -t =t 2>/dev/null || return 0
    shell_pid=$($T display -p -t =t: '#{pane_pid}')
    app_pid=$(ps -o pid= --ppid "$shell_pid" | head -n1 | tr -d ' ')
    $T kill-session -t =t
    for _ in $(seq 100); do
        [ -z "$app_pid" ] || ! kill -0 "$app_pid" 2>/dev/null && return 0
        sleep 0.05
    done
}

# Starts the workbench under the given environment and opens the editor on
# KINDS.SAY. The new session is made before the old one ends, so the server
# stays up.
open_editor() {
    $T new-session -d -x 80 -y 25 -s next "env $1 LANG=C.UTF-8 ESCDELAY=25 '$BIN'; sleep 600"
    end_session
    $T rename-session -t next t
    wait_for "[main] Type 1st letter of menu item"
    keys d; wait_for "[view] Type 1st letter"
    keys l; wait_for "File name (.SAY):"
    $T send-keys -t t -l KINDS; keys Enter
    wait_for "<description> loaded."
    keys d; wait_for "KINDS.SAY"
    keys e; wait_for "EDIT  KINDS.SAY"
    wait_for '$map !colour -> {red; green}'
}

# 256 colours: the VGA palette's xterm entries on the edit window's black (16).
open_editor TERM=tmux-256color
expect_run "37 16 0" "/* every kind, /* nested */"        # comment, cyan
expect_run "37 16 0" "   over two lines */"
expect_run "227 16 0" '$map'                              # keyword, yellow
expect_run "227 16 0" '$topic'
expect_run "83 16 0" "!colour"                            # logo, light green
expect_run "87 16 0" "@paint"                             # topic, light cyan
expect_run "248 16 0" "red"                               # a name: the window's grey
expect_run "203 16 0" "42"                                # number, light red
expect_run "130 16 0" '"hot"'                             # string, brown
expect_run "207 16 0" "X"                                 # variables, light magenta
expect_run "207 16 0" "#"
expect_run "63 16 0" "'a'"                                # character and scan code, light blue
expect_run "63 16 0" "^59^"
expect_run "231 16 0" "->"                                # punctuation, white
expect_run "231 124 0" "%"                                # no token: white on red

keys F6
expect_run "248 16 0" '$map !colour -> {red; green}'
keys F6
expect_run "227 16 0" '$map'

# 8 colours: ANSI numbers, bright colours as bold.
open_editor TERM=screen
expect_run "a6 a0 0" "/* every kind, /* nested */"       # cyan
expect_run "a3 a0 1" '$map'                               # yellow = bold brown
expect_run "a2 a0 1" "!colour"                            # light green = bold green

# Monochrome: white on black throughout; the bright classes bold, the
# window's own text plain.
open_editor "TERM=tmux-256color NO_COLOR=1"
expect_run "a7 a0 1" "!colour"
expect_run "a7 a0 0" "red"
$T new-session -d -s last "sleep 600"  # keeps the server up while t ends
end_session
echo "ok"
