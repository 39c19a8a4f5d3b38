#!/usr/bin/env bash
# Installs what building and testing Tessaro needs on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libbenchmark-dev libjpeg62-turbo-dev
  clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev libxcb1-dev fonts-wqy-zenhei
  xvfb xauth openbox xdotool imagemagick x11-utils pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
