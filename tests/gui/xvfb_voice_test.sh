#!/usr/bin/env bash
# The voice, as recorded from a null sink: keys pressed fast for a while must each start a
# clip, and after them every clip must still sound whole, the Equals read-out included.
# Keys are typed without any click first: the window must have taken the keyboard focus.
# VOICE_SERVER=pipewire runs it under PipeWire instead of PulseAudio.
# Usage: xvfb_voice_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
source "$src/scripts/xvfb-session.sh"
if [ "${VOICE_SERVER:-pulse}" = pulse ]; then
  start_sound_server
else
  source "$src/tests/gui/sound_servers.sh"
  start_voice_server "$VOICE_SERVER"
  record "$work/voice.raw"
fi
start_calculator "$build" || exit 1

check "the calculator has the keyboard focus after start, without a click" "$(settles_on "$calc" xdotool getwindowfocus)" "$calc"
bursts() { python3 "$src/tests/gui/voice_bursts.py" "$@"; }
# How long a clip sounds, from its first loud window to its last.
clip_length() { bursts "$src/resources/voice/$1.wav" | awk 'NR == 1 { a = $1 } $1 != "loud" { b = $2 } END { print b - a }'; }
recorded() { stat -c %s "$work/voice.raw"; }
# `sounded_since OFFSET SECONDS QUIET`: from byte OFFSET on, the recording has sounded from its
# first loud sample to its last for SECONDS or longer, and has been quiet (the null sink's
# silence, within 3 of the mid level) for QUIET seconds since. A clip broken by a pause of a busy
# machine still counts whole only once all of it has sounded. Cheap, as a poll beside the
# clips must be: it takes no time from the program.
sounded_since() {
  tail -c "+$(($1 + 1))" "$work/voice.raw" | tr '\175-\203' '.' | tr -c '.' 'X' |
    { grep -ob X || true; } | awk -F: -v n="$(($(recorded) - $1))" -v span="$2" -v quiet="$3" \
      'NR == 1 { first = $1 } { last = $1 } END { exit !(NR && last - first >= span * 22050 && n - 1 - last >= quiet * 22050) }'
}
# 60 keys, one every 100 ms: "1 + 2 + ... +", each digit accepted, each key with a clip.
keys=()
for i in $(seq 30); do keys+=($((i % 9 + 1)) plus); done
at=$(recorded)
xdotool key --delay 100 "${keys[@]}"
# Then clip by clip, each once the one before has ended, so that each sounds whole: C, 9 + 9 =,
# and the read-out of 18. The pause before the slow keys parts them from the fast ones.
wait_for -t 15 sounded_since "$at" 0 1.0 || true
for key_clip in "Escape SC" "9 S9" "plus SADD" "9 S9"; do
  read -r k clip <<<"$key_clip"
  length=$(clip_length "$clip")
  at=$(recorded)
  xdotool key "$k"
  wait_for -t 10 sounded_since "$at" "$(awk -v l="$length" 'BEGIN { print l - 0.05 }')" 0.3 || true
done
readout=$(awk -v e="$(clip_length S8)" 'BEGIN { print 0.70 + e - 0.08 }')
at=$(recorded)
xdotool key Return
wait_for -t 10 sounded_since "$at" "$readout" 1.0 || true
kill "$recorder" 2>/dev/null || true
bursts "$work/voice.raw" >"$work/bursts.txt"
cat "$work/bursts.txt"

# The fast keys: one stretch of sound (clips cut by the next one), then a pause of a second.
read -r fast_start fast_end < <(awk '$1 != "loud" { if (n && $1 - end > 0.8) exit; if (!n) start = $1; end = $2; n++ } END { print start, end }' "$work/bursts.txt")
fast_loud=$(awk -v s="$fast_start" -v e="$fast_end" '$1 != "loud" && $1 >= s && $2 <= e { t += $2 - $1 } END { printf "%.2f", t }' "$work/bursts.txt")
check "60 keys in 6 s keep sounding ($fast_loud s of sound from $fast_start to $fast_end)" \
  "$(awk -v t="$fast_loud" 'BEGIN { print (t >= 4.5) ? "yes" : "no" }')" yes

# The slow keys: C, 9, +, 9 whole, each its own burst, then the read-out "=", "1", "8".
mapfile -t slow < <(awk -v e="$fast_end" '$1 != "loud" && $1 > e + 0.5' "$work/bursts.txt")
i=0
for clip in SC S9 SADD S9; do
  read -r a b <<<"${slow[$i]:-0 0}"
  want=$(clip_length "$clip")
  check "clip $clip sounds whole ($(awk -v a="$a" -v b="$b" 'BEGIN { print b - a }') s, the clip $want s)" \
    "$(awk -v a="$a" -v b="$b" -v w="$want" 'BEGIN { d = b - a - w; print (d > -0.04 && d < 0.04) ? "whole" : "not" }')" whole
  i=$((i + 1))
done
# "=" for 420 ms, "1" for 280 ms, then "8" to its end. A clip starts late when the machine is
# busy (up to 150 ms seen beside a CPU load), never early: the slack is on the late side.
read -r first _ <<<"${slow[4]:-0 0}"
last=0
((${#slow[@]})) && read -r _ last <<<"${slow[-1]}"
want=$(awk -v e="$(clip_length S8)" 'BEGIN { print 0.70 + e }')
check "the read-out of 18 sounds from = to the end of 8 ($(awk -v a="$first" -v b="$last" 'BEGIN { print b - a }') s, expected $want s)" \
  "$(awk -v a="$first" -v b="$last" -v w="$want" 'BEGIN { d = b - a - w; print (d > -0.08 && d < 0.25) ? "yes" : "no" }')" yes

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  tail -20 "$work/tessaro.log"
  exit 1
fi
echo "all voice checks passed"
