#!/usr/bin/env bash
# Installs what building and testing Tessaro needs on Debian 12, skipping what is there: what
# building and running need (setup-build.sh), then the tools of the tests below.
set -euo pipefail
bash "$(dirname "$0")/setup-build.sh"

packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth openbox icewm xdotool xclip imagemagick x11-utils x11-xserver-utils xterm mousepad xdg-user-dirs
  pulseaudio pulseaudio-utils python3 dbus at-spi2-core python3-pyatspi
  # GLib's application list, which reads the desktop entries the calculator override writes
  python3-gi gir1.2-glib-2.0
  # The Debian package and its checks.
  dpkg-dev file lintian desktop-file-utils appstream man-db
  # the voice's tests under PipeWire too, checked with numpy
  pipewire pipewire-pulse wireplumber python3-numpy
  # The Xvfb session's other window managers (XVFB_WM), and a load to run the GUI tests beside.
  metacity xfwm4 fluxbox twm stress-ng
  # The window beneath: the process of a window (X-Resource); editors, terminals and a window
  # manager without EWMH stacking to test it against.
  featherpad termit zutty alacritty
  # The screen reader test: Orca speaking through speech-dispatcher and espeak-ng.
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)

source "$(dirname "$0")/install-packages.sh"
install_missing "${packages[@]}"
