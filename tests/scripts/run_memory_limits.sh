#!/usr/bin/env bash
# `vorkel run` under its limits: a `get` line from an endless stdin ends at
# the documented cap, a runaway proof ends at the --memory budget with
# "Stack overflow" and status 2, and a bad --memory value is a usage error.
# usage: run_memory_limits.sh VORKEL_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() { echo "FAIL $*"; failed=1; }

# A line of 3 MiB: three names of 1 MiB each, then the empty rest of the line,
# which is no name.
cat >lines.SAY <<'SAY'
$topic @read_all({$number})
$para @read_all
$rule @read_all(N) $if
    { $get({$name}: #) -> $add(N, 1, M), @read_all(M) ; $put({$number}: N), $nl }.
$end_para
SAY
echo '@read_all(0).' >lines.ASK
{ head -c 3145728 /dev/zero | tr '\0' 'a'; echo; } >long.in
timeout 60 "$binary" run lines.SAY lines.ASK <long.in >lines.out 2>lines.err
status=$?
[ $status -eq 0 ] || fail "lines: exit $status"
grep -qE '(^|:)3$' lines.out || fail "lines: $(head -c 200 lines.out)"

# stdin from /dev/zero: the read ends at the cap; the search goes on.
timeout 20 "$binary" run "$source_dir/bench/runaway/line.SAY" "$source_dir/bench/runaway/line.ASK" \
    </dev/zero >zero.out 2>zero.err
status=$?
[ $status -eq 0 ] || fail "zero: exit $status"
grep -q 'No\.$' zero.out || fail "zero: $(tail -c 200 zero.out)"

# A runaway recursion under a budget of 64 MiB.
timeout 60 "$binary" run --memory=64 "$source_dir/bench/runaway/grow.SAY" "$source_dir/bench/runaway/grow.ASK" \
    >grow.out 2>grow.err
status=$?
[ $status -eq 2 ] || fail "grow: exit $status"
grep -q 'Stack overflow' grow.out grow.err || fail "grow: $(cat grow.err)"

for bad in --memory=0 --memory=15 --memory=abc --memory= --memory=99999999999; do
    "$binary" run "$bad" lines.SAY lines.ASK </dev/null >bad.out 2>bad.err
    status=$?
    [ $status -eq 2 ] && grep -q '^usage: vorkel run' bad.err || fail "$bad: exit $status $(cat bad.err)"
done
exit $failed
