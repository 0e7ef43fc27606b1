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
  desktop-file-utils shared-mime-info xdg-user-dirs
  xvfb xauth x11-utils xdotool
  locales
)

# A locale that writes numbers with a decimal comma, for the test of a
# user whose numbers look so (tests/gui/CommaLocaleTest).
test_locale="de_DE.UTF-8"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
has_locale() { locale -a 2>/dev/null | grep -qix "de_DE.utf8"; }
[ ${#missing[@]} -eq 0 ] && has_locale && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! has_locale; then
  grep -qx "$test_locale UTF-8" /etc/locale.gen 2>/dev/null ||
    echo "$test_locale UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
