#!/usr/bin/env bash
# Instructions per logical inference of `vorkel run`, counted by callgrind on
# reduced copies of the nrev benchmarks, so that two builds (two commits) can
# be compared without the noise of wall time.
# usage: bench/per_inference.sh VORKEL_BINARY
#
# Each workload runs nrev_short.SAY twice with a question of its own: the
# list 1..LENGTH reversed SMALL and then LARGE times in the count-down loop.
# The difference of the two instruction totals is the cost of LARGE - SMALL
# repetitions alone: start-up, reading the texts, building the list and the
# output line cancel out. Inferences are counted as the calls of rules and
# numeric goals: one naive reverse of n elements is (n+1)(n+2)/2 of them
# (n+1 calls of @nrev, n(n+1)/2 of @app: 496 for n = 30, 45451 for n = 300)
# and the loop adds 3 per repetition (@bench, $lt, $sub; the two $non and the
# if_else are not counted).
set -u
binary=$(realpath "${1:?usage: per_inference.sh VORKEL_BINARY}")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v valgrind >/dev/null 2>&1; then
  echo "per_inference.sh: needs valgrind (Debian: valgrind)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Total instructions (callgrind's Ir) of one run: nrev of 1..LENGTH, COUNT times.
instructions() {
  local length=$1 count=$2
  printf '@range(1, %d, L), @bench(%d, L), $put({$quote}: "done"), $nl.\n' \
    "$length" "$count" >"$work/nrev.ASK"
  if ! valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
      "$binary" run "$here/nrev_short.SAY" "$work/nrev.ASK" >"$work/stdout" 2>"$work/stderr" ||
     [ "$(head -n 1 "$work/stdout")" != done ]; then
    echo "per_inference.sh: nrev of $length, $count times, failed:" >&2
    head -n 5 "$work/stdout" "$work/stderr" >&2
    exit 1
  fi
  awk '$1 == "summary:" { print $2 }' "$work/callgrind.out"
}

printf '%-8s %11s %15s %12s %14s\n' workload repetitions inferences/rep Ir/rep Ir/inference
# name, list length, small and large repetition counts
for workload in "nrev30 30 100 1100" "nrev300 300 1 11"; do
  read -r name length small large <<<"$workload"
  low=$(instructions "$length" "$small") || exit 1
  high=$(instructions "$length" "$large") || exit 1
  awk -v name="$name" -v n="$length" -v reps=$((large - small)) -v low="$low" -v high="$high" 'BEGIN {
    nrev = (n + 1) * (n + 2) / 2
    per_rep = (high - low) / reps
    printf "%-8s %11d %15s %12.0f %14.1f\n", name, reps, nrev "+3", per_rep, per_rep / (nrev + 3)
  }'
done
