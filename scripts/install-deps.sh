#!/usr/bin/env bash
# Installs the Debian packages Vekkaro needs to build, run and test.
# Does nothing when they are all present already.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-speech-dev
  qt6-declarative-dev qt6-svg-dev qt6-image-formats-plugins
  qt6-speech-flite-plugin qt6-speech-speechd-plugin
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libspeechd-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-libav
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm-14 libc6-dbg
  pulseaudio pulseaudio-utils alsa-utils sound-theme-freedesktop
  libglib2.0-bin tar desktop-file-utils librsvg2-bin appstream file dbus-daemon dunst suckless-tools
  xvfb xauth x11-apps x11-utils x11-xserver-utils imagemagick openbox tint2 xcompmgr xdotool python3 hsetroot
  fonts-dejavu-core fonts-liberation fonts-urw-base35
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing Debian packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
