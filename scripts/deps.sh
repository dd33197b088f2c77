#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need; quick when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libgl-dev
  libsqlite3-dev libzint-dev libfreexl-dev libxlsxwriter-dev libquazip1-qt6-dev
  libbenchmark-dev libgtest-dev
  libcups2-dev  # print jobs go straight to the CUPS queue
  fonts-wqy-microhei
  xvfb xauth poppler-utils zbar-tools imagemagick
  dpkg-dev file lintian desktop-file-utils xdotool
  cups printer-driver-cups-pdf  # the printing test runs its own scheduler with a PDF queue
  postgresql postgresql-contrib libqt6sql6-psql  # the server option, and a throwaway server for its tests
  unicode-data  # Unihan readings: tools/pinyin regenerates and checks the pinyin table from them
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
