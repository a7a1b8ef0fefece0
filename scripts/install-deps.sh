#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tavuko needs.
# Quick when everything is already there: dpkg-query is asked first.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools qtmultimedia5-dev libqt5opengl5-dev libqt5svg5-dev
  libvtk9-dev libvtk9-qt-dev
  libinsighttoolkit5-dev libfftw3-dev uuid-dev
  libgdcm-dev libgdcm-tools libdcmtk-dev dcmtk dicom3tools zlib1g-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xfonts-base mesa-utils libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  openbox xdotool
  python3 ca-certificates openssl libcurl4-openssl-dev
  qt5keychain-dev gnome-keyring dbus-daemon
  invesalius-examples dcm2niix
  adwaita-icon-theme
  ffmpeg
  libarchive-tools
  libpocketsphinx-dev pocketsphinx-en-us espeak-ng sox
  poppler-utils
  libhunspell-dev hunspell-en-us hunspell-pt-br
  fonts-ipafont-gothic
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
