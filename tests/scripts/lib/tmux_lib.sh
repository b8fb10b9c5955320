# Shared by the terminal tests in tests/scripts: a tmux server and a scratch
# folder of the test's own, and polling of the screen of its window "t".
# Sourced, not run; the test's own `set -euo pipefail` applies.

# tmux_setup NAME: stops the test when tmux is missing; makes the scratch
# folder $work and points $T at the server vorkel_NAME_PID. At exit the server
# $T names then is killed and $work removed.
tmux_setup() {
    command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }
    work=$(mktemp -d)
    T="tmux -L vorkel_$1_$$ -f /dev/null"
    trap '$T kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
}

screen() { $T capture-pane -p -t t; }

fail() { echo "FAIL: $*"; echo "--- screen:"; screen || true; exit 1; }

# Polls the screen until the text appears (at most 30 s: a loaded machine).
wait_for() {
    for _ in $(seq 300); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "did not see: $1"
}

# Polls the screen until the text is gone (at most 30 s).
wait_gone() {
    for _ in $(seq 300); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "still see: $1"
}
