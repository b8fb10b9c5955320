#!/usr/bin/env bash
# Variable numbers beyond what the address space could hold at once: under
# ulimit -v 200000 a table of every number given out would hold some 12
# million slots, and these proofs give out 30 million and more, in flat memory.
# A count-up to a finite count ends with its answer, also with an open
# alternative below it; an endless loop runs until the user break.
# usage: run_long_counts.sh VORKEL_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
limit=200000
# A sanitized build cannot start under such a limit.
if ! (ulimit -v $limit; "$binary" --help >/dev/null 2>&1); then
    echo "skipped: the binary does not start under ulimit -v $limit"
    exit 0
fi
failed=0
fail() { echo "FAIL $*"; failed=1; }

cat >up.SAY <<'SAY'
$topic @up({$number}, {$number})
$topic @pick({$number})
$topic @loop({$number})
$para @up
$rule @up(N, Max) $if
    { $lt(N, Max) -> $add(N, 1, M), @up(M, Max) ; $put({$number}: N), $nl }.
$end_para
$para @pick
$rule @pick(1).
$rule @pick(2).
$end_para
$para @loop
$rule @loop(N) $if $add(N, 1, M), @loop(M).
$end_para
SAY
# question | expected last line of the output
cases=(
    "@up(0, 10000000).|Yes."
    "@pick(K), @up(0, 10000000).|K->1"
)
for c in "${cases[@]}"; do
    question=${c%%|*}
    expected=${c#*|}
    echo "$question" >q.ASK
    (ulimit -v $limit; timeout 120 "$binary" run up.SAY q.ASK </dev/null >out 2>err)
    status=$?
    [ $status -eq 0 ] || fail "$question: exit $status $(tail -c 300 out err)"
    grep -qx '10000000' out || fail "$question: no count: $(head -c 300 out)"
    grep -qF "$expected" out || fail "$question: $(tail -c 300 out)"
done

# The endless loop goes on until the break (SIGINT after 5 s), never to an error.
echo '@loop(0).' >loop.ASK
(ulimit -v $limit; timeout -s INT 5 "$binary" run up.SAY loop.ASK </dev/null >loop.out 2>loop.err)
grep -q 'User break' loop.out loop.err || fail "loop: $(tail -c 300 loop.out loop.err)"
if grep -qiE 'overflow|memory' loop.out loop.err; then fail "loop: $(tail -c 300 loop.out loop.err)"; fi
exit $failed
