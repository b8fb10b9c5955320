#!/usr/bin/env bash
# The layering: every folder with sources may include only the folders its
# row of the README's architecture table names (and itself). The table is the
# record; this check reads it, so the two cannot drift apart.
#
# A row is   | `folder/` | what it holds | `a/`, `b/`, curses |
# Backticked folders in the last cell are the ones it may include; the word
# "curses" there allows the curses headers, which no other folder may include.
# tests/FOLDER/ may include what FOLDER may, FOLDER itself and tests/support/.
# usage: include_layers.sh VORKEL_BINARY SOURCE_DIR
set -u
source_dir=$(realpath "$2")
cd "$source_dir" || exit 2

declare -A allowed curses_ok
table=$(awk '/^## Architecture/ { on = 1; next } on && /^#/ { exit } on' README.md)
while IFS= read -r row; do
  [[ $row =~ ^\|\ \`([a-z_/]+)/\`\ \| ]] || continue
  folder=${BASH_REMATCH[1]}
  last=${row%|}
  last=${last##*|}
  list=" $folder "
  rest=$last
  while [[ $rest =~ \`([a-z_/]+)/\`(.*) ]]; do
    list+="${BASH_REMATCH[1]} "
    rest=${BASH_REMATCH[2]}
  done
  allowed[$folder]=$list
  [[ $last == *curses* ]] && curses_ok[$folder]=1
done <<<"$table"

if [ ${#allowed[@]} -eq 0 ]; then
  echo "include_layers: no architecture table found in README.md"
  exit 1
fi

status=0
dirs=$(git ls-files '*.cpp' '*.hpp' 2>/dev/null | xargs -r -n1 dirname | sort -u)
[ -n "$dirs" ] || dirs=$(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.hpp' \) -printf '%h\n' | sed 's#^\./##' | sort -u)
# tests/FOLDER/ follows FOLDER/'s row unless it has one of its own.
for dir in $dirs; do
  under=${dir#tests/}
  if [[ $dir == tests/* && -z ${allowed[$dir]+x} && -n ${allowed[$under]+x} ]]; then
    allowed[$dir]="${allowed[$under]} $dir tests/support "
    [ -n "${curses_ok[$under]+x}" ] && curses_ok[$dir]=1
  fi
done
for dir in $dirs; do
  rules=$dir
  if [ -z "${allowed[$dir]+x}" ]; then
    echo "$dir/: no row in the README's architecture table"
    status=1
    continue
  fi
  for file in "$dir"/*.cpp "$dir"/*.hpp; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        path=${BASH_REMATCH[1]}
        [[ $path == */* ]] || continue  # beside the file
        [[ $path == ../* ]] && path=$(realpath -m --relative-to=. "$dir/$path")
        target=$(dirname "$path")
        # the folder the header belongs to: the longest known prefix
        while [ -z "${allowed[$target]+x}" ] && [[ $target == */* ]]; do
          target=${target%/*}
        done
        [[ " ${allowed[$rules]} " == *" $target "* ]] && continue
        echo "$file: includes \"${BASH_REMATCH[1]}\" ($target/ is not one $rules/ may include)"
        status=1
      elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(n?curses[^>]*|term\.h)\> ]]; then
        [ -n "${curses_ok[$rules]+x}" ] && continue
        echo "$file: includes <${BASH_REMATCH[1]}> (only a folder whose row names curses may)"
        status=1
      fi
    done <"$file"
  done
done
exit $status
