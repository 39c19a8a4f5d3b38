#!/usr/bin/env bash
# Redraws every picture and re-records every voice clip. Only needed after changing the
# generators: the results are committed and the build uses them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(python3-pil fonts-dejavu-core fonts-wqy-zenhei espeak-ng sox)
source scripts/install-packages.sh
install_missing "${packages[@]}"
/usr/bin/python3 resources/art/make_art.py
resources/voice/make_clips.sh
