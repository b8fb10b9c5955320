#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vorkel need
# and that are missing: with apt-get as root, through sudo otherwise. When
# neither can install them, names the packages and fails (for optional ones
# it only says so). `make run`, `make test` and `.ci/run` call it; it does
# nothing when all are present.
# usage: tools/setup.sh [run|test] [EXTRA-PACKAGE...]   (test, the default, is run's and more)
set -u

# The packages; add new ones to the list they belong to.
build_packages=(g++ cmake pkg-config libncurses-dev libgtest-dev nlohmann-json3-dev)  # building at all (the tests are built too)
optional_packages=(ninja-build)                                   # used when present
test_packages=(tmux neovim)                                       # make test, .ci/run

mode=test
case ${1:-} in
  run | test) mode=$1; shift ;;
esac
required=("${build_packages[@]}")
[ "$mode" = test ] && required+=("${test_packages[@]}")
required+=("$@")
packages=("${required[@]}" "${optional_packages[@]}")

say() { echo "vorkel setup: $*" >&2; }

if ! command -v dpkg-query >/dev/null 2>&1; then
  say "not a Debian system (no dpkg-query); make sure these are installed: ${packages[*]}"
  exit 0
fi

missing=()
needed=0  # how many of the missing packages are required
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
    for r in "${required[@]}"; do [ "$r" = "$package" ] && needed=$((needed + 1)); done
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Failing to install only optional packages is not an error.
give_up() {
  say "$1"
  [ "$needed" -eq 0 ] && { say "(${missing[*]}: optional, going on without)"; exit 0; }
  exit 1
}

say "missing Debian packages: ${missing[*]}"
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  give_up "cannot install them: not root, and there is no sudo. Install them as root with: apt-get install ${missing[*]}"
fi
say "installing them with ${as_root[*]:+sudo }apt-get"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -q ||
   ! "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  give_up "installing failed. Install these packages by hand: ${missing[*]}"
fi
