#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vorkel need
# and that are missing: with apt-get as root, through sudo otherwise. When
# neither can install them, names the packages and fails. `make run`,
# `make test` and `.ci/run` call it; it does nothing when all are present.
# usage: tools/setup.sh [EXTRA-PACKAGE...]
set -u

# The packages, one per line; add new ones here.
packages=(
  g++
  cmake
  ninja-build
  pkg-config
  libncurses-dev
  libgtest-dev
  tmux
)
packages+=("$@")

say() { echo "vorkel setup: $*" >&2; }

if ! command -v dpkg-query >/dev/null 2>&1; then
  say "not a Debian system (no dpkg-query); make sure these are installed: ${packages[*]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

say "missing Debian packages: ${missing[*]}"
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  say "cannot install them: not root, and there is no sudo."
  say "Install them as root with: apt-get install ${missing[*]}"
  exit 1
fi
say "installing them with ${as_root[*]:+sudo }apt-get"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -q ||
   ! "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  say "installing failed. Install these packages by hand: ${missing[*]}"
  exit 1
fi
