#!/usr/bin/env bash
# `vorkel check` on a terminal writes control bytes of a text visibly (^[ for
# ESC) and never raw; into a pipe it writes them as they are. A text that is
# not UTF-8 is written byte for byte into a pipe and as UTF-8 to a terminal.
# usage: check_visible_controls.sh VORKEL_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
command -v script >/dev/null || { echo "script(1) is missing: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The character spec '\27' prints as the raw character in a map line.
printf '$map !c -> {'"'"'\\27'"'"'; '"'"'\\7'"'"'}\n$topic @p(!c) $para @p $rule @p(Lonely). $end_para\n' >controls.SAY
failed=0

"$binary" check controls.SAY >pipe.out 2>pipe.err
if ! grep -q $'\x1b' pipe.out; then
  echo "FAIL: a pipe should get the raw byte"; failed=1
fi

TERM=dumb script -qec "$binary check controls.SAY" /dev/null >tty.out 2>&1
if grep -q $'\x1b' tty.out || grep -q $'\a' tty.out; then
  echo "FAIL: raw control bytes reached the terminal"; cat -v tty.out; failed=1
fi
if ! grep -q -F "\$map!c->{'^[';'^G'}" tty.out; then
  echo "FAIL: the controls are not shown as ^[ and ^G"; cat -v tty.out; failed=1
fi
if ! grep -q -F "controls.SAY:2:33: warning: Caution: <variable> \`Lonely' occurs only once in this <rule>." tty.out; then
  echo "FAIL: the warning is missing"; cat -v tty.out; failed=1
fi
# ISO 8859-1 "caf\xe9": taken byte for byte, so a pipe gets the byte back; a
# terminal gets the character that byte is on the screen (CP437 0xe9, Θ).
printf '$map !w -> {"caf\351"}\n' >latin1.SAY
"$binary" check latin1.SAY >latin1.out 2>&1
if ! grep -q -F "$(printf 'caf\351')" latin1.out; then
  echo "FAIL: a pipe should get the text's own byte"; cat -v latin1.out; failed=1
fi
TERM=dumb script -qec "$binary check latin1.SAY" /dev/null >latin1_tty.out 2>&1
if ! grep -q -F 'caf'$'\xce\x98' latin1_tty.out; then
  echo "FAIL: a terminal should get UTF-8"; cat -v latin1_tty.out; failed=1
fi
exit $failed
