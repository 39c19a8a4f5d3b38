#!/usr/bin/env bash
# The calculator as a screen reader sees it: on a session bus of its own with the accessibility
# bus, the keys are read and pressed through AT-SPI.
# Usage: xvfb_accessibility_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${TESSARO_OWN_BUS:-}" ]; then
  export TESSARO_OWN_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
source "$src/scripts/xvfb-session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
start_calculator "$build" || exit 1
failed=0
/usr/bin/python3 "$src/tests/gui/atspi_check.py" keys || failed=1
# The tax panel from the LCD's menu: help, automatic output, the formula panel, the tax panel.
eval "$(xdotool getwindowgeometry --shell "$calc")"
xdotool mousemove $((X + 200)) $((Y + 70)) click 3
menu_shown() { xdotool search --onlyvisible --class '^tessaro$' 2>/dev/null | grep -qvx "$calc"; }
wait_for menu_shown || echo "the LCD's menu did not show"
xdotool key --delay 100 Down Down Down Down Return
/usr/bin/python3 "$src/tests/gui/atspi_check.py" tax || failed=1
# The settings panel from the menu, one item further.
xdotool key Escape
xdotool mousemove $((X + 200)) $((Y + 70)) click 3
wait_for menu_shown || echo "the LCD's menu did not show"
xdotool key --delay 100 Down Down Down Down Down Return
/usr/bin/python3 "$src/tests/gui/atspi_check.py" settings || failed=1
exit "$failed"
