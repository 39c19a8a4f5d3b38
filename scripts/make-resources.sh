#!/usr/bin/env bash
# Redraws every picture and re-records every voice clip. Only needed after changing the
# generators: the results are committed and the build uses them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(python3-pil fonts-dejavu-core fonts-wqy-zenhei espeak-ng sox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
/usr/bin/python3 resources/art/make_art.py
resources/voice/make_clips.sh
