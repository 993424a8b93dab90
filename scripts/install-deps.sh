#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need;
# does nothing when they are all present.
set -euo pipefail

packages=(
  cmake g++ make
  qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev clang-format
  git dpkg-dev devscripts file desktop-file-utils libglib2.0-bin appstream lintian
  groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
