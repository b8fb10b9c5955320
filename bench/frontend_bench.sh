#!/usr/bin/env bash
# Compiles and prints back generated descriptions of about 10 MB and 20 MB
# with `vorkel check`, and prints wall time, peak memory and their ratios.
# usage: bench/frontend_bench.sh VORKEL_BINARY [MEGABYTES]
set -eu
binary=$(realpath "${1:?usage: frontend_bench.sh VORKEL_BINARY [MEGABYTES]}")
megabytes=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A description of `bytes` bytes: a few hundred logos and topics, then one
# paragraph per topic holding short and long rules in turn. Every variable
# occurs twice, so no singleton warning interrupts the compile.
generate() {
  awk -v bytes="$1" -v topics=300 'BEGIN {
    size = 0
    for (k = 0; k < topics; k++) {
      line = sprintf("$map !k%d -> {a%d; b%d; p%d(!k%d, {$number}); $number; \"q%d\"}", k, k, k, k, k, k)
      print line; size += length(line) + 1
    }
    for (k = 0; k < topics; k++) {
      line = sprintf("$topic @v%d(!k%d, !k%d, *!k%d)", k, k, k, k)
      print line; size += length(line) + 1
    }
    per_topic = int((bytes - size) / 80 / topics) + 1
    rules = 0
    for (k = 0; k < topics; k++) {
      print "$para @v" k; size += 8
      j = (k * 7 + 3) % topics
      for (r = 0; r < per_topic; r++) {
        if (r % 3 == 2)
          line = sprintf("$rule @v%d(a%d, X, [b%d, p%d(X, %d) | T]) $if @v%d(a%d, Y, U), !k%d: Y = b%d,\n    $add(1, N, M), $lt(N, M), @v%d(X, X, T), @v%d(Y, Y, U).", k, k, k, k, r, j, j, j, j, k, j)
        else
          line = sprintf("$rule @v%d(b%d, X, [X|T]) $if @v%d(X, X, T).", k, k, k)
        print line; size += length(line) + 1; rules++
      }
      print "$end_para"; size += 10
    }
    printf "%d\n", rules > "/dev/stderr"
  }'
}

measure() {
  local file=$1
  /usr/bin/time -f '%e %M' -o "$work/time" "$binary" check "$file" >"$work/out" 2>"$work/err" || {
    echo "vorkel check failed:"; head -5 "$work/err"; exit 1; }
  read -r seconds kilobytes <"$work/time"
  echo "$seconds $kilobytes"
}

report() {
  local label=$1 file=$2 rules=$3
  local bytes result seconds kilobytes
  bytes=$(stat -c %s "$file")
  result=$(measure "$file")
  read -r seconds kilobytes <<<"$result"
  awk -v l="$label" -v b="$bytes" -v r="$rules" -v s="$seconds" -v k="$kilobytes" 'BEGIN {
    printf "%-6s %6.1f MB  %7d rules  %5.2f s  peak %6.1f MB  (%.1f x text)\n", l, b / 1e6, r, s, k / 1024, k * 1024 / b }'
  echo "$seconds" >"$work/$label.seconds"
}

bytes=$((megabytes * 1000 * 1000))
rules1=$(generate "$bytes" 2>&1 >"$work/one.SAY")
rules2=$(generate "$((bytes * 2))" 2>&1 >"$work/two.SAY")
report single "$work/one.SAY" "$rules1"
report double "$work/two.SAY" "$rules2"
# The print must compile again to the same print.
"$binary" check "$work/one.SAY" | sed '1,/^<description> accepted:$/d' >"$work/print.SAY"
"$binary" check "$work/print.SAY" | sed '1,/^<description> accepted:$/d' >"$work/print2.SAY"
cmp -s "$work/print.SAY" "$work/print2.SAY" && echo "round trip: same print" || echo "round trip: DIFFERENT"
awk -v a="$(cat "$work/single.seconds")" -v b="$(cat "$work/double.seconds")" 'BEGIN {
  if (a > 0) printf "time ratio double/single: %.2f\n", b / a }'
