#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora builds, runs and tests with.
# Idempotent: does nothing when everything is already installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache clang-format clang-14 libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libsqlite3-dev sqlite3 libdvdread-dev libuchardet-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  mencoder mplayer ffmpeg dvdauthor
  fonts-dejavu-core ttf-bitstream-vera xdg-utils
  fonts-thai-tlwg fonts-ipafont-gothic fonts-unfonts-core
  xvfb xauth x11-utils
  desktop-file-utils shared-mime-info xdg-user-dirs
  xvfb xauth x11-utils xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
