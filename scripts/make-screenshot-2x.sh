#!/usr/bin/env bash
# Makes docs/screenshot@2x.png: the calculator after 12 × 3 = at 200 % (QT_SCALE_FACTOR=2), cut
# to its outline, to show beside docs/screenshot.png (make-screenshot.sh).
# Usage: scripts/make-screenshot-2x.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshot@2x.png
XVFB_FIRST_DISPLAY=90
export XVFB_SCREEN=2400x2400x24
source scripts/xvfb-session.sh
export QT_SCALE_FACTOR=2
start_calculator "$build" || { echo "the calculator window did not appear" >&2; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$calc" 2>/dev/null || true
xdotool key --delay 150 1 2 KP_Multiply 3 Return
sleep 3 # the result is read out
xdotool mousemove 2390 2390
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$calc")"
convert resources/skin/Image1@2x.png -negate "$work/alpha.png"
import -window root -crop "864x878+$X+$Y" +repage "$work/shot.png"
convert "$work/shot.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite -strip "$out"
echo "wrote $out"
