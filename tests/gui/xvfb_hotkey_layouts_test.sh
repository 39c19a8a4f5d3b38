#!/usr/bin/env bash
# The letter hotkey Ctrl+Y with two keyboard layouts, as a user of mousepad meets it (openbox,
# no tray: the hotkey minimises the calculator and brings it back). With `us,de` the key that
# gives Y in German gives Z in English: Ctrl+Z must still undo in mousepad. A layout group
# switched after start, and `setxkbmap de` after start (what a desktop does when it applies its
# keyboard settings), move the hotkey to the key that gives Y there.
# Usage: xvfb_hotkey_layouts_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
source "$src/scripts/xvfb-session.sh"

setxkbmap -layout us,de
# Locks the keyboard to a layout group, as a desktop's layout switcher does.
lock_group() {
  python3 -c "
import ctypes
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XkbLockGroup(d, 0x100, $1)
x.XCloseDisplay(d)"
}
# The keys by their place, whatever they give: xdotool takes a number as a key code.
code() { xkbcomp "$DISPLAY" - 2>/dev/null | sed -n "s/^ *<$1> = \([0-9]*\);/\1/p" | head -n 1; }
# Presses key codes through XTest: each argument one chord ("37+29" is Ctrl+Y in English).
# Not xdotool: it switches the group back to the first before it presses a key code.
keys() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
for chord in sys.argv[1:]:
    codes = [int(c) for c in chord.split("+")]
    for down in (1, 0):
        for c in codes if down else reversed(codes):
            xtest.XTestFakeKeyEvent(d, c, down, 0)
            x.XFlush(d)
            time.sleep(0.03)
x.XSync(d, 0)
x.XCloseDisplay(d)
PY
}
ctrl=$(code LCTL)
backspace=$(code BKSP)
keyY=$(code AD06) # Y on a US keyboard, Z on a German one
keyZ=$(code AB01) # the other way round
keyA=$(code AC01)
keyC=$(code AB03)
keyX=$(code AB02)

mkdir -p "$work/config/Tessaro"
printf '[Setup]\nDevice_HotKey=1\nDevice_HotKey_char=89\n' >"$work/config/Tessaro/Lumeric.ini"
start_calculator "$build" || { echo "FAIL: the calculator window did not appear"; cat "$work/tessaro.log"; exit 1; }
# The hotkey is grabbed after the first paint: its first press proves it.
viewable() { xwininfo -id "$calc" 2>/dev/null | grep -q IsViewable && echo shown || echo hidden; }
# Shown counts once the calculator has the keyboard again, as it takes it when it comes back.
becomes() {
  for _ in $(seq 50); do
    if [ "$1" = hidden ]; then
      [ "$(viewable)" = hidden ] && break
    else
      [ "$(viewable)" = shown ] && [ "$(xdotool getwindowfocus)" = "$calc" ] && break
    fi
    sleep 0.1
  done
  viewable
}

mousepad >"$work/mousepad.log" 2>&1 &
pids+=($!)
editor=$(xdotool search --sync --onlyvisible --class mousepad | head -n 1)
# Clears mousepad, types A, presses Ctrl + the key given, types X and copies all: "x" when that
# key undid the A. Tried again when mousepad lost the focus meanwhile (a calculator just shown
# takes it once more when the window manager was slow to give it).
undo_with() {
  local text=""
  for _ in 1 2 3; do
    for _ in $(seq 20); do
      xdotool windowactivate --sync "$editor" 2>/dev/null || true
      [ "$(xdotool getwindowfocus)" = "$editor" ] && break
      sleep 0.1
    done
    keys "$ctrl+$keyA" "$backspace" "$keyA" "$ctrl+$1" "$keyX" "$ctrl+$keyA" "$ctrl+$keyC"
    for _ in $(seq 30); do
      text=$(xclip -o -selection clipboard 2>/dev/null || true)
      [ "$text" = x ] && break
      sleep 0.1
    done
    [ "$text" = x ] || [ "$(xdotool getwindowfocus)" = "$editor" ] && break
  done
  echo "$text"
}

# Ctrl+Y in English: the key Y. Pressed until it works, as the grab comes after the first paint.
for _ in $(seq 20); do
  keys "$ctrl+$keyY"
  [ "$(becomes hidden)" = hidden ] && break
done
check "us,de in English: Ctrl+Y minimises the calculator" "$(becomes hidden)" hidden
keys "$ctrl+$keyY"
check "and brings it back" "$(becomes shown)" shown
check "us,de in English: Ctrl+Z undoes in mousepad" "$(undo_with "$keyZ")" x
check "and leaves the calculator alone" "$(viewable)" shown

# The German group: Y is the key Z now.
lock_group 1
keys "$ctrl+$keyZ"
check "us,de in German: Ctrl+Y is the key Z" "$(becomes hidden)" hidden
keys "$ctrl+$keyZ"
check "and brings it back" "$(becomes shown)" shown
check "us,de in German: Ctrl+Z (the key Y) undoes in mousepad" "$(undo_with "$keyY")" x
check "and leaves the calculator alone" "$(viewable)" shown
lock_group 0

# A single German layout set after start.
setxkbmap -layout de -option ''
keys "$ctrl+$keyZ"
check "after setxkbmap de: Ctrl+Y is grabbed again" "$(becomes hidden)" hidden
keys "$ctrl+$keyZ"
check "and brings it back" "$(becomes shown)" shown
check "after setxkbmap de: Ctrl+Z undoes in mousepad" "$(undo_with "$keyY")" x
check "and leaves the calculator alone" "$(viewable)" shown

# A single Russian layout: Y is the key at its US place.
setxkbmap -layout ru -option ''
keys "$ctrl+$keyY"
check "with ru alone: Ctrl+Y is the key Y" "$(becomes hidden)" hidden
keys "$ctrl+$keyY"
check "and brings it back" "$(becomes shown)" shown

finish "hotkey with two layouts"
