#!/usr/bin/env bash
# Key to sound: the time from a key press (XTEST) to its clip's onset in a recording of the
# sound server's null sink, median and largest over KEYS keys about 0.6 s apart (digits,
# operators, C, CE, point), under PulseAudio or PipeWire.
# Usage: bench/voice_latency.sh [BUILD_DIR] [KEYS] [pulse|pipewire]
# The recording's start is placed on the clock from its growth (see tests/gui/voice_keys.py).
# A null sink renders ahead of the clock by up to its configured latency (printed) and its
# monitor hands the samples on at once, so the figures may read low by up to that much, the
# same for every build: compare builds; the true median lies between the figure and the figure
# plus that latency.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
count=${2:-60}
kind=${3:-pulse}
src=$PWD
source scripts/xvfb-session.sh
source tests/gui/sound_servers.sh
voice_session "$kind" "$build"
/usr/bin/python3 tests/gui/voice_keys.py "$work/voice.raw" "$work/keys.log" --seed 5 --count "$count" --pace 0.5 0.7 &
keys_pid=$!
sleep 5
sink_latency=$(pactl list sinks | sed -n 's/^\s*Latency: .*configured \([0-9]*\) usec/\1/p' | head -n 1)
wait "$keys_pid"
read -r _ median largest found keys < <(/usr/bin/python3 tests/gui/voice_check.py "$build/bin/tessaro-sim" \
  "$src/resources/voice" "$work/voice.raw" "$work/keys.log" --latency-only)
ahead="the null sink renders up to $(awk -v u="${sink_latency:-0}" 'BEGIN { printf "%.1f", u / 1000 }') ms ahead"
[ "${sink_latency:-0}" -gt 0 ] || ahead="the null sink reports no latency"
printf 'key to sound under %s: median %s ms, largest %s ms (%s of %s clips found); %s\n' \
  "$kind" "$median" "$largest" "$found" "$keys" "$ahead"
