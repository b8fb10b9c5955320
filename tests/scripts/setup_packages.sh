#!/usr/bin/env bash
# tools/setup.sh against stand-ins for dpkg-query, id, apt-get and sudo: it
# installs only what is missing, as root with apt-get, through sudo
# otherwise, and names the packages when it cannot install them (failing
# only when a required one is among them).
# usage: setup_packages.sh VORKEL_BINARY SOURCE_DIR
set -u
setup=$(realpath "$2")/tools/setup.sh
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

mkdir "$work/bin"
# dpkg-query -W -f=... PACKAGE: installed unless the package is in $MISSING.
cat >"$work/bin/dpkg-query" <<'STAND_IN'
#!/bin/bash
for word in $MISSING; do [ "$word" = "${!#}" ] && exit 1; done
printf 'install ok installed'
STAND_IN
printf '#!/bin/bash\necho "$FAKE_UID"\n' >"$work/bin/id"
printf '#!/bin/bash\necho "apt-get $*" >>"$LOG"\n[ "$1" = install ] && exit ${APT_STATUS:-0}\nexit 0\n' >"$work/bin/apt-get"
printf '#!/bin/bash\necho -n "sudo " >>"$LOG"\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

# run NAME UID MISSING WITH_SUDO APT_STATUS WANT_STATUS WANT_LOG [STDERR_PATTERN] [-- EXTRA...]
run() {
  local name=$1 uid=$2 missing=$3 sudo=$4 apt=$5 want=$6 want_log=$7 pattern=${8:-}
  shift $(($# < 8 ? $# : 8)); [ "${1:-}" = -- ] && shift
  local bin=$work/bin-$name
  mkdir "$bin"; cp "$work/bin/dpkg-query" "$work/bin/id" "$work/bin/apt-get" "$bin/"
  [ "$sudo" = yes ] && cp "$work/bin/sudo" "$bin/"
  : >"$work/log"
  env -i PATH="$bin" MISSING="$missing" FAKE_UID="$uid" APT_STATUS="$apt" LOG="$work/log" \
    "$bash" "$setup" "$@" 2>"$work/err"
  local status=$?
  local log; log=$(tr '\n' '|' <"$work/log")
  if [ "$status" -ne "$want" ]; then
    echo "FAIL $name: exit $status, expected $want"; cat "$work/err"; failed=1
  elif [ "$log" != "$want_log" ]; then
    echo "FAIL $name: ran '$log', expected '$want_log'"; failed=1
  elif [ -n "$pattern" ] && ! grep -q -F -e "$pattern" "$work/err"; then
    echo "FAIL $name: stderr lacks '$pattern'"; cat "$work/err"; failed=1
  fi
}

run complete 1000 "" no 0 0 ""
run as_root 0 "tmux libgtest-dev" no 0 0 \
  "apt-get update -q|apt-get install -y -q --no-install-recommends libgtest-dev tmux|" "libgtest-dev tmux"
run with_sudo 1000 "cmake" yes 0 0 \
  "sudo apt-get update -q|sudo apt-get install -y -q --no-install-recommends cmake|"
run no_way 1000 "g++ tmux" no 0 1 "" "apt-get install g++ tmux"
run install_fails 0 "tmux" no 100 1 \
  "apt-get update -q|apt-get install -y -q --no-install-recommends tmux|" "Install these packages by hand: tmux"
run extra_package 0 "valgrind" no 0 0 \
  "apt-get update -q|apt-get install -y -q --no-install-recommends valgrind|" "" -- valgrind
# make run needs no test tools; an optional package that cannot be had is no failure.
run run_only 1000 "tmux" no 0 0 "" "" -- run
run optional_only 1000 "ninja-build" no 0 0 "" "optional, going on without"
run optional_and_required 1000 "ninja-build cmake" no 0 1 "" "apt-get install cmake ninja-build"

exit $failed
