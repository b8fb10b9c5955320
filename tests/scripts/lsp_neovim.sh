#!/usr/bin/env bash
# `vorkel lsp` with a real client: headless Neovim and its built-in LSP
# client open the family example with a fault, read back the diagnostics,
# and jump to a topic's definition from the description and from the
# question. Skipped (exit 0, with a message) when nvim is not installed.
# usage: lsp_neovim.sh VORKEL_BINARY SOURCE_DIR
set -u
binary=$(realpath "$1")
source_dir=$(realpath "$2")
if ! command -v nvim >/dev/null 2>&1; then
  echo "SKIP: nvim is not installed (Debian package neovim); the Neovim session was not run"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The fault: a number where a person's name must stand, in the last rule (line 37).
sed 's/\$non !person: X == Y\.$/$non !person: X == 3./' "$source_dir/examples/family.SAY" >"$work/family.SAY"
cp "$source_dir/examples/family.ASK" "$work/family.ASK"
grep -q 'X == 3\.$' "$work/family.SAY" || { echo "FAIL: the fault was not put in"; exit 1; }

cat >"$work/session.lua" <<'LUA'
local out = {}
local function say(...) table.insert(out, string.format(...)) end
local function session()
  local dir = os.getenv('WORK')
  local client_id = vim.lsp.start_client({ name = 'vorkel', cmd = { os.getenv('VORKEL'), 'lsp' }, root_dir = dir })
  vim.cmd('edit ' .. dir .. '/family.SAY')
  local say_buf = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(say_buf, client_id)
  if not vim.wait(20000, function() return #vim.diagnostic.get(say_buf) > 0 end, 20) then
    say('no diagnostics')
  end
  for _, d in ipairs(vim.diagnostic.get(say_buf)) do
    say('diagnostic %d:%d-%d:%d severity %d: %s', d.lnum + 1, d.col + 1, d.end_lnum + 1, d.end_col + 1,
        d.severity, d.message)
  end
  -- In "$rule @grandparent(G, C) $if @parent(G, P), ..." on the @parent of the body.
  local win = vim.api.nvim_get_current_win()
  vim.api.nvim_win_set_cursor(win, { 26, 31 })
  vim.lsp.buf.definition()
  vim.wait(10000, function() return vim.api.nvim_win_get_cursor(win)[1] ~= 26 end, 20)
  local at = vim.api.nvim_win_get_cursor(win)
  say('definition from the description: %s %d:%d', vim.fn.fnamemodify(vim.api.nvim_buf_get_name(vim.api.nvim_win_get_buf(win)), ':t'), at[1], at[2] + 1)

  vim.api.nvim_set_current_win(win)
  vim.cmd('edit ' .. dir .. '/family.ASK')
  local ask_buf = vim.api.nvim_get_current_buf()
  vim.lsp.buf_attach_client(ask_buf, client_id)
  -- The question is checked against the faulty description: a note and the
  -- claim it cannot read.
  vim.wait(20000, function() return #vim.diagnostic.get(ask_buf) > 0 end, 20)
  for _, d in ipairs(vim.diagnostic.get(ask_buf)) do
    say('question diagnostic %d:%d severity %d: %s', d.lnum + 1, d.col + 1, d.severity,
        (d.message:gsub('file://[^ ]*/', '')))
  end
  -- Mend the description in its buffer: the question is checked again.
  vim.api.nvim_buf_set_lines(say_buf, 36, 37, true,
    { '$rule @sibling(X, Y) $if @parent(P, X), @parent(P, Y), $non !person: X == Y.' })
  vim.wait(20000, function() return #vim.diagnostic.get(say_buf) == 0 and #vim.diagnostic.get(ask_buf) == 0 end, 20)
  say('after the mend: %d and %d diagnostics', #vim.diagnostic.get(say_buf), #vim.diagnostic.get(ask_buf))
  win = vim.api.nvim_get_current_win()
  vim.api.nvim_win_set_cursor(win, { 2, 3 })
  vim.lsp.buf.definition()
  vim.wait(10000, function() return vim.api.nvim_win_get_buf(win) ~= ask_buf end, 20)
  at = vim.api.nvim_win_get_cursor(win)
  say('definition from the question: %s %d:%d', vim.fn.fnamemodify(vim.api.nvim_buf_get_name(vim.api.nvim_win_get_buf(win)), ':t'), at[1], at[2] + 1)
  vim.lsp.stop_client(client_id)
end
local ok, err = pcall(session)
if not ok then say('error: %s', tostring(err)) end
vim.fn.writefile(out, os.getenv('WORK') .. '/result.txt')
vim.cmd('qa!')
LUA

WORK="$work" VORKEL="$binary" timeout 120 nvim --headless --clean -n -i NONE -c "luafile $work/session.lua" \
  >"$work/nvim.log" 2>&1
status=$?
cat >"$work/expected.txt" <<'EOF_EXPECTED'
diagnostic 37:75-37:76 severity 1: <term> with <index> !person expected.
definition from the description: family.SAY 10:1
question diagnostic 1:1 severity 3: <description> not accepted: family.SAY
question diagnostic 2:1 severity 1: <verb> not defined: @ancestor
after the mend: 0 and 0 diagnostics
definition from the question: family.SAY 12:1
EOF_EXPECTED
if [ ! -f "$work/result.txt" ]; then
  echo "FAIL: the Neovim session wrote no result (exit $status)"; cat "$work/nvim.log"; exit 1
fi
if ! diff -u "$work/expected.txt" "$work/result.txt"; then
  echo "FAIL: the Neovim session differs (exit $status)"; cat "$work/nvim.log"; exit 1
fi
echo "ok: Neovim showed the diagnostics and followed the definitions"
