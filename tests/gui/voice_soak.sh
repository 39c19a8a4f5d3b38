#!/usr/bin/env bash
# A long run of the voice: keys about a second apart (0.9 to 1.1 s) for MINUTES minutes, on a
# sound server of its own, recorded and checked as the pace test does; prints the clips heard
# against the keys pressed. Not part of the test command (it takes minutes).
# Usage: tests/gui/voice_soak.sh [BUILD_DIR] [MINUTES] [pulse|pipewire]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
minutes=${2:-3}
kind=${3:-pulse}
src=$PWD
source scripts/xvfb-session.sh
source tests/gui/sound_servers.sh
voice_session "$kind" "$build"
count=$((minutes * 60))
echo "$count keys about 1 s apart under $kind"
/usr/bin/python3 tests/gui/voice_keys.py "$work/voice.raw" "$work/keys.log" --seed 7 --count "$count" --pace 0.9 1.1
/usr/bin/python3 tests/gui/voice_check.py "$build/bin/tessaro-sim" "$src/resources/voice" "$work/voice.raw" "$work/keys.log"
