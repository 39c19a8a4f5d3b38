#!/usr/bin/env bash
# Key to sound: the time from a key press (XTEST) to its clip's onset in a recording of the
# sound server's null sink, median and largest over KEYS keys about 0.6 s apart (digits,
# operators, C, CE, point), under PulseAudio or PipeWire.
# Usage: bench/voice_latency.sh [BUILD_DIR] [KEYS] [pulse|pipewire]
# The recording's start is placed on the clock from its growth (see tests/gui/voice_keys.py),
# so the figures carry the same small offset for every build: compare builds, not absolutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
count=${2:-60}
kind=${3:-pulse}
src=$PWD
XVFB_FIRST_DISPLAY=75
source scripts/xvfb-session.sh
source tests/gui/sound_servers.sh
start_voice_server "$kind"
record "$work/voice.raw"
start_calculator "$build" || { echo "the calculator window did not appear"; exit 1; }
/usr/bin/python3 tests/gui/voice_keys.py "$work/voice.raw" "$work/keys.log" --seed 5 --count "$count" --pace 0.5 0.7
read -r _ median largest found keys < <(/usr/bin/python3 tests/gui/voice_check.py "$build/bin/tessaro-sim" \
  "$src/resources/voice" "$work/voice.raw" "$work/keys.log" --latency-only)
printf 'key to sound under %s: median %s ms, largest %s ms (%s of %s clips found)\n' "$kind" "$median" "$largest" "$found" "$keys"
