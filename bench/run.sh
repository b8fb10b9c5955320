#!/usr/bin/env bash
# Runs every benchmark once and checks its output line; prints the wall time.
# usage: bench/run.sh VORKEL_BINARY [NAME ...]
set -u
binary=$(realpath "${1:?usage: run.sh VORKEL_BINARY [NAME ...]}")
shift
cd "$(dirname "$0")"

declare -A expected=(
  [nrev]="nrev(120000,[30,29,28,27,26,25,24,23,22,21,20,19,18,17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1])"
  [queens]="queens(8,92,9,352)"
  [tak]="tak(24,16,8,9)"
  [count]="done"
  [bigfib]="fib(5000,digits(1045),last10(4382863125))"
  [fact]="fact(1000,digits(2568),digit_sum(10539))"
  [buildlist]="build(100000,100000)"
  [deepterm]="deep(300000,300000)"
  [makerev]="makerev(40000,40000,40000,40000)"
  [answers]="X->1"
  [fact_big]="done"
  [fib_big]="fib(100000,last10(3428746875))"
  [count_long]="done"
  [nrev_long]="done"
  [nrev_short]="done"
  [puzzle]="puzzle(1000,[h(yellow,norwegian,fox,water,kools),h(blue,ukrainian,horse,tea,chesterfield),h(red,english,snails,milk,oldgold),h(ivory,spanish,dog,juice,luckystrike),h(green,japanese,zebra,coffee,parliament)])"
  [startup]="done"
  [dialog]="dialog(92,352,20000)"
)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(nrev queens tak count bigfib fact buildlist deepterm makerev answers fact_big fib_big count_long nrev_long nrev_short puzzle startup dialog)

failed=0
for name in "${names[@]}"; do
  start=$(date +%s.%N)
  output=$("$binary" run "$name.SAY" "$name.ASK" 2>&1)
  status=$?
  end=$(date +%s.%N)
  first=$(printf '%s\n' "$output" | head -n 1)
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
  if [ $status -eq 0 ] && [ "$first" = "${expected[$name]}" ]; then
    printf '%-8s ok      %6.2f s\n' "$name" "$seconds"
  else
    printf '%-8s FAILED  %6.2f s  exit %d: %s\n' "$name" "$seconds" "$status" "${first:0:60}"
    failed=1
  fi
done
exit $failed
