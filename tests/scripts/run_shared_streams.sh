#!/usr/bin/env bash
# vorkel run with stdout and stderr going to the same place (2>&1 into a
# file or a pipe, or one terminal): a message on stderr starts a line of its
# own, also when the search had left a prompt unfinished on stdout. With the
# streams apart, stdout stays the transcript of the search window (the golden
# files of run_golden.sh).
# Usage: run_shared_streams.sh VORKEL_BINARY SOURCE_DIR
set -uo pipefail
app=$(readlink -f "$1")
cases="$(realpath "$2")/tests/run_golden"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$cases" || exit 1
failed=0
end_line="End of input: the search was waiting for a line (\$get) or a key (\$key)."

# expect NAME INPUT EXPECTED [OPTION]: the run's shared output, exactly.
expect() {
    local name=$1 input=$2 want=$3 option=${4:-}
    "$app" run $option "$name.SAY" "$name.ASK" < "$input" > "$work/both" 2>&1
    if [ "$(cat "$work/both")" != "$want" ]; then
        echo "FAIL: $name $option < $input:"
        diff <(printf '%s\n' "$want") "$work/both"
        failed=1
    fi
    # Through a pipe as well.
    if [ "$("$app" run $option "$name.SAY" "$name.ASK" < "$input" 2>&1 | cat)" != "$want" ]; then
        echo "FAIL: $name $option < $input, through a pipe"
        failed=1
    fi
}

# The input ends at the prompt of a $get: the message on the next line.
expect get_end /dev/null "{\$number}:
$end_line"
# Lines read from a file are echoed, so the line is already ended there.
expect get_end get_end.in "{\$number}:1
1
{\$number}:2
2
{\$number}:
$end_line"
# The Events lines of --log too.
expect get_end /dev/null "<description> scanned.
<description> parsed.
<description> compiled.
<question> scanned.
<question> parsed.
<question> compiled.

<search> mode!
{\$number}:
Interrupt!
$end_line
<search> not completed." --log
# Nothing unfinished: no empty line.
expect key_end /dev/null "$end_line"

# Apart, stdout ends where the prompt does.
"$app" run get_end.SAY get_end.ASK < /dev/null > "$work/out" 2> "$work/err"
[ "$(od -An -c "$work/out" | tr -d ' \n')" = '{$number}:' ] || { echo "FAIL: stdout apart: $(cat -A "$work/out")"; failed=1; }
[ "$(cat "$work/err")" = "$end_line" ] || { echo "FAIL: stderr apart: $(cat "$work/err")"; failed=1; }

# Memory running out after a $put left its line unfinished: the message
# starts a line of its own. Under a limit of the address space, which a
# sanitized build cannot start under (tests/alloc covers it there, also for the
# message written once the search's console is gone).
if (ulimit -v 200000; "$app" --help > /dev/null 2>&1); then
    cat > "$work/rec.SAY" <<'SAY'
$topic @r({$number})
$para @r
$rule @r(N) $if $add(N, 1, M), @r(M), $yes.
$end_para
SAY
    echo '$put({$quote}: "hello"), @r(0).' > "$work/put.ASK"
    echo '$put({$quote}: "hello"), $nl, @r(0).' > "$work/put_nl.ASK"
    oom() { (ulimit -v 200000; exec "$app" run "$work/rec.SAY" "$work/$1.ASK" < /dev/null); }
    for name in put put_nl; do
        oom $name > "$work/both" 2>&1
        [ "$(cat "$work/both")" = "hello
Out of memory." ] || { echo "FAIL: out of memory after $name: $(cat -A "$work/both")"; failed=1; }
        [ "$(oom $name 2>&1 | cat)" = "hello
Out of memory." ] || { echo "FAIL: out of memory after $name, through a pipe"; failed=1; }
    done
    # Apart, stdout ends where the $put did.
    oom put > "$work/out" 2> "$work/err"
    [ "$(od -An -c "$work/out" | tr -d ' \n')" = 'hello' ] || { echo "FAIL: stdout apart: $(cat -A "$work/out")"; failed=1; }
    [ "$(cat "$work/err")" = "Out of memory." ] || { echo "FAIL: stderr apart: $(cat "$work/err")"; failed=1; }
fi

[ "$failed" = 0 ] && echo "ok"
exit $failed
