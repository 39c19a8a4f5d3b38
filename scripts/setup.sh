#!/usr/bin/env bash
# Installs what building and testing Tessaro needs on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libbenchmark-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libxcb1-dev libfontconfig-dev fonts-wqy-zenhei
  libx11-dev libx11-xcb-dev libxtst-dev libxdo-dev
  xvfb xauth openbox icewm xdotool xclip imagemagick x11-utils x11-xserver-utils xterm mousepad xdg-user-dirs
  pulseaudio pulseaudio-utils python3 dbus at-spi2-core python3-pyatspi
  # The screen reader test: Orca speaking through speech-dispatcher and espeak-ng.
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)

source "$(dirname "$0")/install-packages.sh"
install_missing "${packages[@]}"
