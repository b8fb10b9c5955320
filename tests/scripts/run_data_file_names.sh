#!/usr/bin/env bash
# vorkel run with data files whose names go beyond ASCII: the name written in
# a UTF-8 description opens the file of that UTF-8 name; a name that a
# description read byte for byte spells in its own bytes opens the file of
# those bytes; a name that names no file ends the search with the Events line
# naming it as written.
# Usage: run_data_file_names.sh VORKEL_BINARY SOURCE_DIR
set -uo pipefail
app=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0

# expect NAME WANT_STATUS WANT_STDOUT WANT_STDERR: NAME.SAY with city.ASK, --log.
expect() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4 status=0
    "$app" run --log "$name.SAY" city.ASK < /dev/null > out 2> err || status=$?
    [ "$status" = "$want_status" ] || { echo "FAIL: $name: exit $status, expected $want_status"; failed=1; }
    [ "$(cat out)" = "$want_out" ] || { echo "FAIL: $name: stdout:"; cat -A out; failed=1; }
    [ "$(grep -v '^<\|^$' err)" = "$want_err" ] || { echo "FAIL: $name: stderr:"; cat -A err; failed=1; }
}

echo '@city(C).' > city.ASK
printf '@city("Bern")\n' > 'städte.dat'
printf '@city("Wien")\n' > $'st\xe4dte.dat'
printf '@city("Kyoto")\n' > '都市.dat'

# A UTF-8 description: "ä" is one character inside, the file's name UTF-8.
printf '$topic @city({$quote}) -> "städte.dat"\n' > utf8.SAY
expect utf8 0 'C->"Bern"
One <answer>.' ""
# A Latin-1 description is read byte for byte: its name is the byte 0xE4.
printf '$topic @city({$quote}) -> "st\xe4dte.dat"\n' > latin1.SAY
expect latin1 0 'C->"Wien"
One <answer>.' ""
# Characters the screen lacks: the description is taken byte for byte, and so is the name.
printf '$topic @city({$quote}) -> "都市.dat"\n' > kanji.SAY
expect kanji 0 'C->"Kyoto"
One <answer>.' ""
# No such file under either spelling.
printf '$topic @city({$quote}) -> "dörfer.dat"\n' > missing.SAY
expect missing 2 "" "Cannot read dörfer.dat
Interrupt!
File could not be opened."

[ "$failed" = 0 ] && echo "ok"
exit $failed
