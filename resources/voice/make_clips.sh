#!/usr/bin/env bash
# Records the twenty voice clips with espeak-ng (Mandarin, pinyin input) and converts them
# with sox to RIFF WAVE, PCM, mono, 8 bits, 22050 Hz, silence trimmed, about 0.25-0.6 s each.
# Needs espeak-ng and sox (apt-get install espeak-ng sox); the clips are committed, so a build
# never runs this.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# clip  pinyin        longest length in seconds
clips=(
  "S0   ling2         0.32"
  "S1   yi1           0.32"
  "S2   er4           0.32"
  "S3   san1          0.32"
  "S4   si4           0.32"
  "S5   wu3           0.32"
  "S6   liu4          0.32"
  "S7   qi1           0.32"
  "S8   ba1           0.32"
  "S9   jiu3          0.32"
  "SP   dian3         0.30"
  "SF   fu4           0.32"
  "SADD jia1          0.32"
  "SSUB jian3         0.35"
  "SSUM cheng2        0.52"
  "SDIV chu2          0.50"
  "SDY  deng3_yu2     0.50"
  "SC   gui1_ling2    0.45"
  "SCE  qing1_chu2    0.58"
  "SE   cuo4_wu4      0.46"
)

for line in "${clips[@]}"; do
  read -r name pinyin longest <<<"$line"
  espeak-ng -v cmn-latn-pinyin -s 200 -p 50 -w "$tmp/raw.wav" "${pinyin//_/ }"
  # Trim the silence at both ends, then change the tempo (pitch kept) until the clip fits.
  sox "$tmp/raw.wav" "$tmp/trim.wav" silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
  length=$(soxi -D "$tmp/trim.wav")
  # Too short a syllable is slowed down a little instead, so every clip lasts at least 0.25 s.
  tempo=$(awk -v l="$length" -v m="$longest" 'BEGIN { t = l / m; if (t < 1) t = 1; if (l < 0.26) t = l / 0.26; printf "%.4f", t }')
  sox -D "$tmp/trim.wav" -r 22050 -c 1 -b 8 -e unsigned-integer "$name.wav" tempo -s "$tempo" fade t 0.005 0 0.01
  printf '%-5s %-12s %ss\n' "$name" "$pinyin" "$(soxi -D "$name.wav")"
done
