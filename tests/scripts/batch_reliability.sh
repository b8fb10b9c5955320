#!/usr/bin/env bash
# The batch verbs when memory, files or streams misbehave: memory running out
# under a limit of the system, a FIFO where a file should be, stdout that
# cannot be written.
# Usage: batch_reliability.sh VORKEL_BINARY SOURCE_DIR
set -uo pipefail
app=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# expect_run WANT_STATUS WANT_STDOUT WANT_STDERR COMMAND...
expect_run() {
    local want=$1 out=$2 err=$3
    shift 3
    local status=0
    timeout 30 "$@" > out.txt 2> err.txt || status=$?
    [ "$status" -eq "$want" ] || fail "$*: exit $status, expected $want; stderr: $(head -c 300 err.txt)"
    [ "$(cat out.txt)" = "$out" ] || fail "$*: stdout '$(head -c 200 out.txt)', expected '$out'"
    [ "$(cat err.txt)" = "$err" ] || fail "$*: stderr '$(head -c 200 err.txt)', expected '$err'"
}

cat > rec.SAY <<'SAY'
$topic @r({$number})
$para @r
$rule @r(N) $if $add(N, 1, M), @r(M), $yes.
$end_para
SAY
echo '@r(0).' > rec.ASK
echo '$put({$quote}: "hello"), $nl, @r(0).' > put.ASK

# Memory runs out under a limit of the address space: the message, status 2,
# what was written before it kept. A sanitized build cannot start under such
# a limit at all; it is tested by tests/alloc instead.
if (ulimit -v 200000; "$app" --help > /dev/null 2>&1); then
    for limit in 100000 200000 600000; do
        expect_run 2 "" "Out of memory." bash -c "ulimit -v $limit; exec \"$app\" run rec.SAY rec.ASK"
        expect_run 2 "hello" "Out of memory." bash -c "ulimit -v $limit; exec \"$app\" run rec.SAY put.ASK"
    done
    # A text larger than the memory left: cannot be read, status 1.
    head -c 260000000 /dev/zero | tr '\0' ' ' > big.SAY
    expect_run 1 "" "vorkel check: cannot read big.SAY: too large for the memory available" \
        bash -c "ulimit -v 200000; exec \"$app\" check big.SAY"
    rm big.SAY
fi

# A FIFO is not waited on: a text, a data file.
mkfifo cap.dat fifo.SAY
expect_run 1 "" "vorkel check: cannot read fifo.SAY: not a regular file" "$app" check fifo.SAY
printf '$map !n -> {$name}\n$topic @cap(!n) -> "cap.dat"\n' > cap.SAY
echo '@cap(X).' > cap.ASK
expect_run 2 "" "File could not be opened." "$app" run cap.SAY cap.ASK

# A file that cannot be read is named with its control bytes made visible,
# and the reason says what is wrong.
expect_run 1 "" "vorkel check: cannot read x^[[31m.SAY: it does not exist" "$app" check $'x\e[31m.SAY'
# A name in UTF-8 reads as the user wrote it; a byte of no valid sequence is
# still escaped.
expect_run 1 "" "vorkel check: cannot read Äpfel-€.SAY: it does not exist" "$app" check 'Äpfel-€.SAY'
expect_run 1 "" "vorkel check: cannot read x\xc3.SAY: it does not exist" "$app" check $'x\xc3.SAY'
printf '$map !n -> {$number}\n' > locked.SAY
chmod 000 locked.SAY
if ! cat locked.SAY > /dev/null 2>&1; then
    expect_run 1 "" "vorkel check: cannot read locked.SAY: permission denied" "$app" check locked.SAY
fi
rm -f locked.SAY

# Output that cannot be written: status 2, and the reason on stderr.
printf '$map !n -> {$number}\n' > yes.SAY
echo '$put({$quote}: "out"), $nl.' > yes.ASK
expect_run 0 $'out\nYes.\nOne <answer>.' "" "$app" run yes.SAY yes.ASK
status=0
"$app" run yes.SAY yes.ASK > /dev/full 2> err.txt || status=$?
[ "$status" -eq 2 ] || fail "stdout on /dev/full: exit $status, expected 2"
grep -qx "vorkel: cannot write to standard output" err.txt || fail "stdout on /dev/full: $(cat err.txt)"
status=0
"$app" check yes.SAY >&- 2> err.txt || status=$?
[ "$status" -eq 2 ] || fail "stdout closed: exit $status, expected 2"
grep -qx "vorkel: cannot write to standard output" err.txt || fail "stdout closed: $(cat err.txt)"
status=0
"$app" check missing.SAY 2> /dev/full || status=$?
[ "$status" -eq 2 ] || fail "stderr on /dev/full: exit $status, expected 2"

[ $failed -eq 0 ] && echo ok
exit $failed
