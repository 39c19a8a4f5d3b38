#!/usr/bin/env bash
# Times the real calculator working with the window beneath, under Xvfb and openbox:
#  - a 20-character result typed in character mode ("123456+654321=777777", the formula put in
#    front): from the click on Equals to the Enter after it reaching an xterm that runs `cat`;
#  - a grab of 10,000 numbers highlighted in mousepad: from the click on the hand to the sum
#    shown, read off the clipboard, where the calculator puts every text it shows.
# Prints the median and every run of each, in milliseconds.
# Usage: bench/beneath.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
src=$(cd "$(dirname "$0")/.." && pwd)
source "$src/scripts/xvfb-session.sh"

mkdir -p "$work/config/Tessaro"
cat >"$work/config/Tessaro/Lumeric.ini" <<EOF
[Setup]
Device_AutoCopyTo=1
Device_sound=0
Device_input_bds=1
Device_input_enter=1
Device_input_autoclip=1
EOF

now() { date +%s%N; }
median() { tr ' ' '\n' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
window() { # the window with this title, once it shows
  xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

xterm -T typed -e sh -c "cat > '$work/typed.txt'" &
pids+=($!)
typed=$(window '^typed$')
for i in $(seq 10000); do echo "$i.25"; done >"$work/numbers.txt"
mousepad "$work/numbers.txt" >/dev/null 2>&1 &
pids+=($!)
editor=$(window 'numbers.txt')

start_calculator "$build" || { echo "the calculator did not start"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
declare -A at=([1]="184 275" [2]="227 275" [3]="270 275" [4]="184 236" [5]="227 236"
  [6]="270 236" [add]="313 315" [equals]="356 295" [c]="397 157" [hand]="291 48")
press() { for k in "$@"; do click ${at[$k]}; done; }

# Typing: the xterm directly beneath the calculator.
xdotool windowactivate --sync "$typed"
touch "$work/typed.txt"
typing=()
for _ in $(seq "$runs"); do
  press c 1 2 3 4 5 6 add 6 5 4 3 2 1
  sleep 0.5
  before=$(wc -l <"$work/typed.txt")
  t0=$(now)
  press equals
  deadline=$((t0 + 5000000000))
  while [ "$(wc -l <"$work/typed.txt")" -le "$before" ]; do
    [ "$(now)" -gt "$deadline" ] && { echo "nothing typed within 5 s"; exit 1; }
    sleep 0.002
  done
  t1=$(now)
  line=$(tail -n 1 "$work/typed.txt")
  [ "$line" = "123456+654321=777777" ] || { echo "typed '$line'"; exit 1; }
  typing+=($(((t1 - t0) / 1000000)))
  sleep 1
done

# Grabbing: the editor beneath, its 10,000 lines highlighted.
xdotool windowactivate --sync "$editor"
xdotool key ctrl+a
grabbing=()
for _ in $(seq "$runs"); do
  press c
  sleep 0.5
  t0=$(now)
  press hand
  deadline=$((t0 + 10000000000))
  until [ "$(xclip -o -selection clipboard 2>/dev/null)" = 50007500 ]; do
    [ "$(now)" -gt "$deadline" ] && { echo "no sum within 10 s"; exit 1; }
  done
  t1=$(now)
  grabbing+=($(((t1 - t0) / 1000000)))
done

echo "20 characters typed, Equals to the last key: median $(echo "${typing[*]}" | median) ms (runs: ${typing[*]})"
echo "10,000 numbers grabbed, hand to the sum shown: median $(echo "${grabbing[*]}" | median) ms (runs: ${grabbing[*]})"
