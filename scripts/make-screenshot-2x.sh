#!/usr/bin/env bash
# Makes the pictures of the calculator at 200 % (QT_SCALE_FACTOR=2) that the README shows beside
# those at 100 %: docs/screenshot@2x.png, the calculator after 12 × 3 = cut to its outline
# (beside docs/screenshot.png from make-screenshot.sh); docs/tax-panel@2x.png, the income tax
# panel over it (beside docs/tax-panel.png); and the LCD's menu open over it at both ratios,
# docs/menu.png and docs/menu@2x.png.
# Usage: scripts/make-screenshot-2x.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export XVFB_SCREEN=2400x2400x24
source scripts/xvfb-session.sh

s=1 # device pixels a logical pixel of the calculator running now
away() { xdotool mousemove 2390 2390; sleep 0.3; }
click() { xdotool mousemove $((X + s * $1)) $((Y + s * $2)) click "${3:-1}"; sleep 0.3; }
# The calculator at SCALE, after 12 × 3 =; sets X and Y to its window's place.
start_at() {
  s=$1
  QT_SCALE_FACTOR=$s start_calculator "$build" || { echo "the calculator window did not appear" >&2; exit 1; }
  sleep 0.5
  xdotool windowactivate --sync "$calc" 2>/dev/null || true
  xdotool key --delay 150 1 2 KP_Multiply 3 Return
  sleep 3 # the result is read out
  away
  eval "$(xdotool getwindowgeometry --shell "$calc")"
  # White in the one-bit mask is outside the calculator: transparent in the picture.
  local mask=resources/skin/Image1.bmp
  [ "$s" = 1 ] || mask=resources/skin/Image1@${s}x.png
  convert "$mask" -negate "$work/alpha.png"
}
stop() { kill "${pids[-1]}"; sleep 0.5; }
# Cuts the root window from the calculator's corner, WIDTH x HEIGHT device pixels, to the
# calculator's outline and the rectangle X0,Y0 X1,Y1 (device pixels from the corner), into FILE.
shoot() {
  local w=$1 h=$2 rect=$3 out=$4
  import -window root -crop "${w}x${h}+$X+$Y" +repage "$work/shot.png"
  convert -size "${w}x${h}" xc:black "$work/alpha.png" -geometry +0+0 -composite \
    ${rect:+-fill white -draw "rectangle $rect"} "$work/cut.png"
  convert "$work/shot.png" "$work/cut.png" -alpha off -compose CopyOpacity -composite -strip "$out"
  echo "wrote $out"
}
# The LCD's menu, open where the right button was pressed on the LCD, over the calculator.
shoot_menu() {
  click 200 70 3
  local menu
  menu=$(xdotool search --onlyvisible --class tessaro | grep -vx "$calc" | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/M/')"
  local x0=$((MX - X)) y0=$((MY - Y))
  local w=$((x0 + MWIDTH > 432 * s ? x0 + MWIDTH : 432 * s))
  local h=$((y0 + MHEIGHT > 439 * s ? y0 + MHEIGHT : 439 * s))
  shoot "$w" "$h" "$x0,$y0 $((x0 + MWIDTH - 1)),$((y0 + MHEIGHT - 1))" "$1"
  xdotool key Escape
  sleep 0.3
}

start_at 1
shoot_menu docs/menu.png
stop

start_at 2
shoot 864 878 "" docs/screenshot@2x.png
shoot_menu docs/menu@2x.png
# The tax panel, walked to with the arrow keys (they pass over the greyed output forms).
click 200 70 3
for _ in $(seq 4); do xdotool key Down; sleep 0.1; done
xdotool key Return
sleep 0.5
xdotool type --delay 50 7777.77
click 203 206 # 计  算
away
shoot 864 878 "" docs/tax-panel@2x.png
