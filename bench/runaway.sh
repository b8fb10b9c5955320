#!/usr/bin/env bash
# Runs the runaway programs of runaway/ and shows how each ends: status, the
# last line of its output, wall seconds and peak memory. Each must stop
# with "Stack overflow" or "Out of memory." inside the budget (line.SAY,
# fed from /dev/zero, ends with "No." at the length cap of a line).
# usage: bench/runaway.sh VORKEL_BINARY [MEGABYTES]   (default: the engine's own budget)
set -u
binary=$(realpath "${1:?usage: runaway.sh VORKEL_BINARY [MEGABYTES]}")
memory=()
[ $# -ge 2 ] && memory=("--memory=$2")
cd "$(dirname "$0")/runaway"
printf '%-6s %6s %8s %10s  %s\n' program status seconds "peak MB" "last line"
for name in grow deep left rec line; do
  input=/dev/null
  [ "$name" = line ] && input=/dev/zero
  /usr/bin/time -o "/tmp/runaway.$$.time" -f '%e %M' "$binary" run "${memory[@]}" "$name.SAY" "$name.ASK" \
      <"$input" >"/tmp/runaway.$$" 2>&1
  status=$?
  read -r seconds kb < <(tail -n 1 "/tmp/runaway.$$.time")
  last=$(tail -n 1 "/tmp/runaway.$$" | cut -c1-60)
  printf '%-6s %6s %8s %10d  %s\n' "$name" "$status" "$seconds" $((kb / 1024)) "$last"
done
rm -f "/tmp/runaway.$$" "/tmp/runaway.$$.time"
