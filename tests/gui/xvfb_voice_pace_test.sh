#!/usr/bin/env bash
# The voice at a person's pace, on a sound server started here (VOICE_SERVER=pulse or pipewire):
# VOICE_KEYS keys (digits, operators, C, CE, point) at a seeded random pace of 0.25 to 1.5 s,
# every key with a clip heard from its key, every clip not cut by the next one whole. Then the
# server goes away under the running calculator: keys typed meanwhile ("42 + 1") are taken
# silently, and once it is back, Equals reads out 43 and 15 more keys sound as before.
# Usage: xvfb_voice_pace_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
kind=${VOICE_SERVER:-pulse}
count=${VOICE_KEYS:-100}
source "$src/scripts/xvfb-session.sh"
source "$src/tests/gui/sound_servers.sh"
start_voice_server "$kind"
record "$work/voice1.raw"
# Where each key's time goes, for a key heard late.
export TESSARO_VOICE_TRACE="$work/voice-trace.log"
start_calculator "$build" || { echo "FAIL: the calculator window did not appear"; cat "$work/tessaro.log"; exit 1; }
calc_pid=${pids[-1]}
for _ in $(seq 50); do [ "$(xdotool getwindowfocus)" = "$calc" ] && break; sleep 0.1; done
check "the calculator has the keyboard focus" "$(xdotool getwindowfocus)" "$calc"

# Start-up leaves the sound server's library alone; the first clip loads it.
loaded() { grep -q "$1" "/proc/$calc_pid/maps" && echo loaded || echo "not loaded"; }
check "libpulse after start-up" "$(loaded libpulse)" "not loaded"

keys() { /usr/bin/python3 "$src/tests/gui/voice_keys.py" "$@"; }
heard() { /usr/bin/python3 "$src/tests/gui/voice_check.py" "$build/bin/tessaro-sim" "$src/resources/voice" "$@" --trace "$TESSARO_VOICE_TRACE" || failures=$((failures + $?)); }

echo "-- $count keys under $kind"
keys "$work/voice1.raw" "$work/keys1.log" --seed 21 --count "$count" --pace 0.25 1.5
heard "$work/voice1.raw" "$work/keys1.log"
check "the audio module after the keys" "$(loaded libtessaro_audio)" loaded

echo "-- no sound server: 42 + 1 typed; $kind back: Equals and 15 keys"
stop_voice_server
keys - "$work/keys0.log" --tokens c,k4,k2,kadd,k1 --count 5 --pace 0.3 0.3
start_voice_server "$kind"
record "$work/voice2.raw"
keys "$work/voice2.raw" "$work/keys2.log" --tokens kdy --seed 22 --count 16 --pace 0.25 1.5
heard "$work/voice2.raw" "$work/keys2.log" --before "$work/keys1.log" "$work/keys0.log"

if [ -n "${TESSARO_VOICE_KEEP:-}" ]; then cp "$work"/voice?.raw "$work"/keys?.log* "$work"/voice-trace.log "$TESSARO_VOICE_KEEP"/; fi
if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  tail -20 "$work/tessaro.log"
  exit 1
fi
echo "all voice pace checks passed"
