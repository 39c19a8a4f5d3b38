#!/usr/bin/env bash
# The calculator at 200 % on a real X server: the keypad on screen is the 2x skin, the LCD shows
# the 2x glyphs, and clicks at the keys' logical centres, doubled, press those keys.
# Usage: xvfb_density_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
# Room for the whole window wherever the window manager puts it.
export XVFB_SCREEN=2400x2400x24
source "$src/scripts/xvfb-session.sh"
export QT_SCALE_FACTOR=2

start_calculator "$build" || exit 1
close() { awk -v r="$1" 'BEGIN { print (r != "" && r < 0.02) ? "close" : "far" }'; }

# Mapped and placed: the window has its device size once the window manager is done.
size() {
  eval "$(xdotool getwindowgeometry --shell "$calc")"
  echo "${WIDTH}x${HEIGHT}"
}
check "the window is 1040 x 1078 device pixels" "$(settles_on 1040x1078 size)" 1040x1078
eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y

# The keypad inside the outline is the 2x released skin, polled until painted.
convert "$src/resources/skin/MAIN_UP@2x.jpg" -crop 784x560+40+280 +repage "$work/skin.png"
xdotool mousemove 2390 2390
r=""
keypad_is_skin() {
  import -window root -crop "784x560+$((wx + 40))+$((wy + 280))" +repage "$work/shot.png"
  r=$(rmse "$work/shot.png" "$work/skin.png")
  [ "$(close "$r")" = close ]
}
wait_for keypad_is_skin || true
check "the keypad shows the 2x skin (RMSE $r)" "$(close "$r")" close
# The 1x skin stretched is softer: it differs from the 2x picture more.
convert "$src/resources/skin/MAIN_UP.jpg" -crop 392x280+20+140 +repage -scale 200% "$work/stretched.png"
soft=$(rmse "$work/shot.png" "$work/stretched.png")
check "the shot is nearer the 2x skin than the 1x one stretched ($r < $soft)" \
  "$(awk -v a="$r" -v b="$soft" 'BEGIN { print (a < b) ? "yes" : "no" }')" yes

# 7 x 6 = clicked at the keys' logical centres, doubled.
click() { xdotool mousemove $((wx + 2 * $1)) $((wy + 2 * $2)) click 1; }
click 184 197; click 313 236; click 270 236; click 356 295
cell_shows() {
  import -window root -crop "42x96+$((wx + 2 * (34 + 334 - 25 * k)))+$((wy + 2 * (43 + 11)))" +repage "$work/cell$k.png"
  r=$(rmse "$work/cell$k.png" "$src/resources/glyphs/$glyph@2x.png")
  [ "$(close "$r")" = close ]
}
for cell in "0 D2" "1 D4"; do
  read -r k glyph <<<"$cell"
  r=""
  wait_for cell_shows || true
  check "7 x 6 = shows the 2x glyph $glyph in cell $k (RMSE $r)" "$(close "$r")" close
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all density checks passed"
