#!/usr/bin/env bash
# The language server on a description of about 10 MB: one session that
# opens it and waits for its diagnostics, against one that does nothing but
# start and stop, so the difference is the check itself (with reading the
# message and writing the reply). Prints the medians of five runs each, wall
# time and CPU time (user + system; wall time on a busy machine is noisy).
# A file given instead of the size is the document (it must compile).
# usage: bench/lsp_bench.sh VORKEL_BINARY [MEGABYTES | DESCRIPTION]
set -eu
binary=$(realpath "${1:?usage: lsp_bench.sh VORKEL_BINARY [MEGABYTES | DESCRIPTION]}")
megabytes=${2:-10}
given=""
if [ -f "$megabytes" ]; then given=$(realpath "$megabytes"); megabytes=0; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$megabytes" "$given" <<'PY'
import json, sys
work, megabytes, given = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body
# Facts and short rules over a few logos about 5000 people, every variable
# used twice: a text that compiles, so the whole of it is read.
lines = ["$map !person -> {$name}", "$map !n -> {$number}", "$map !colour -> {red; green; blue}",
         "$topic @parent(!person, !person)", "$topic @likes(!person, !colour, !n)",
         "$topic @ancestor(!person, !person)", "$para @parent"]
size, i = 0, 0
while size < megabytes * 1000000 // 2:
    line = "$rule @parent(p%d, p%d)." % (i % 5000, (i + 1) % 5000)
    lines.append(line); size += len(line) + 1; i += 1
lines += ["$end_para", "$para @likes"]
while size < megabytes * 1000000:
    line = "$rule @likes(p%d, %s, %d) $if @parent(p%d, X), @parent(X, p%d)." % (
        i % 5000, ("red", "green", "blue")[i % 3], i, i % 5000, (i + 2) % 5000)
    lines.append(line); size += len(line) + 1; i += 1
lines += ["$end_para", "$para @ancestor", "$rule @ancestor(A, D) $if @parent(A, D).",
          "$rule @ancestor(A, D) $if @parent(A, P), @ancestor(P, D).", "$end_para"]
text = "\n".join(lines) + "\n"
if given:
    text = open(given, encoding="latin-1").read()
    lines = text.split("\n")
start = [{"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}},
         {"jsonrpc": "2.0", "method": "initialized", "params": {}}]
stop = [{"jsonrpc": "2.0", "id": 3, "method": "shutdown"}, {"jsonrpc": "2.0", "method": "exit"}]
uri = "file:///bench/big.SAY"
check = [{"jsonrpc": "2.0", "method": "textDocument/didOpen",
          "params": {"textDocument": {"uri": uri, "languageId": "vorkel", "version": 1, "text": text}}},
         # Answered after the check, so the session waits for it.
         {"jsonrpc": "2.0", "id": 2, "method": "textDocument/hover",
          "params": {"textDocument": {"uri": uri}, "position": {"line": 7, "character": 16}}}]
open(work + "/empty.msgs", "wb").write(b"".join(map(frame, start + stop)))
open(work + "/check.msgs", "wb").write(b"".join(map(frame, start + check + stop)))
print("document: %d bytes, %d lines" % (len(text), len(lines)))
PY

run() {  # "WALL CPU" seconds of one session
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$binary" lsp <"$work/$1.msgs" >"$work/$1.out"
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/empty.times"; : >"$work/check.times"
for i in 1 2 3 4 5; do  # interleaved
  run empty >>"$work/empty.times"
  run check >>"$work/check.times"
done
grep -q '"diagnostics":\[\]' "$work/check.out" || { echo "the document did not compile"; exit 1; }
grep -q '"id":2,"jsonrpc":"2.0","result"' "$work/check.out" || { echo "no hover reply"; exit 1; }
for what in empty check; do
  wall=$(cut -d' ' -f1 "$work/$what.times" | median)
  cpu=$(cut -d' ' -f2 "$work/$what.times" | median)
  echo "$what session: wall ${wall} s, cpu ${cpu} s (medians of 5)"
done
echo "(the check session minus the empty one is the check: reading the message, scan, parse, notes, reply)"
