#!/usr/bin/env bash
# Installs what building and running Tessaro needs on Debian 12, skipping what is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libjpeg62-turbo-dev
  qt6-base-dev qt6-translations-l10n libxcb1-dev libfontconfig-dev fonts-wqy-zenhei
  libx11-dev libx11-xcb-dev libxtst-dev libxdo-dev libxcb-res0-dev libpulse-dev
)

source "$(dirname "$0")/install-packages.sh"
install_missing "${packages[@]}"
