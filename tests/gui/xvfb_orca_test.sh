#!/usr/bin/env bash
# The calculator with the Orca screen reader, as a blind user works it: Orca runs on the session's
# accessibility bus and speaks through speech-dispatcher and espeak-ng into an ALSA null device;
# what it says is read back from its debug log ("SPEECH OUTPUT" lines). Keys are typed through the
# X server under openbox. The transcript is kept in $TESSARO_SHOTS/orca-transcript.txt if set.
# Usage: xvfb_orca_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
if [ -z "${TESSARO_OWN_BUS:-}" ]; then
  export TESSARO_OWN_BUS=1
  exec dbus-run-session -- bash "$0" "$@"
fi
source "$src/scripts/xvfb-session.sh"
export XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/speech-dispatcher"
chmod 700 "$XDG_RUNTIME_DIR"
# Sound goes nowhere: without a sound server speech-dispatcher would wait for one and Orca with it.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AudioOutputMethod "alsa"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
log="$work/orca.log"
# On a terminal Orca writes its log line by line (to a file it would keep 8 KB back).
script -qfc "exec orca --debug-file /dev/tty" "$log" >/dev/null 2>&1 &
pids+=($!)
# speech-dispatcher is started by Orca and outlives it: ended with the session, by its pid file.
end_speech() {
  local f
  for f in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done
  cleanup
}
trap end_speech EXIT

spoken() { grep -a "SPEECH OUTPUT" "$log" 2>/dev/null | sed "s/.*SPEECH OUTPUT: '\(.*\)' *{.*/\1/"; }
mark() { spoken | wc -l; }
# Waits up to 15 s for Orca to say TEXT after the mark: yes or no.
hears() {
  for _ in $(seq 150); do
    spoken | tail -n +"$(($1 + 1))" | grep -F -- "$2" >/dev/null && { echo yes; return; }
    sleep 0.1
  done
  echo no
}
# Waits up to 15 s for Orca to say LINE after the mark, the whole of one utterance (its closing
# stop and spaces aside): yes or no.
says() {
  for _ in $(seq 150); do
    said "$1" | grep -Fx -- "$2" >/dev/null && { echo yes; return; }
    sleep 0.1
  done
  echo no
}
# A picture of the screen for $TESSARO_SHOTS.
shot() { import -window root "$work/$1" 2>/dev/null || true; }
said() { spoken | tail -n +"$(($1 + 1))" | sed 's/[. ]*$//'; }
# How many times Orca said LINE after the mark.
times_said() { said "$1" | grep -Fxc -- "$2" || true; }
# Presses Tab until Orca names the control, at most once round the window: after each Tab it
# waits for Orca to name what has the focus, and looks at the start of that line. The LCD's last
# line is its description (the hand on it is read after the LCD's number too).
tab_to() {
  local m named
  for _ in $(seq 80); do
    m=$(mark)
    xdotool key Tab
    named=""
    for _ in $(seq 100); do
      named=$(spoken | tail -n +"$((m + 1))" | grep -E "(push button|combo box|check box.*|切换紧凑模式)\.$" | tail -n 1)
      [ -n "$named" ] && break
      sleep 0.05
    done
    case "$named" in "$1"*) return 0 ;; esac
  done
  return 1
}

check "Orca is speaking" "$(hears 0 'Screen reader on')" yes
start_calculator "$build" || { echo "FAIL: the calculator window did not appear"; cat "$work/tessaro.log"; exit 1; }
check "at start the display is spoken" "$(hears 0 '0 read only text')" yes

m=$(mark)
xdotool key --delay 150 1 plus 2 Return
check "1 + 2 Enter speaks the result 3" "$(says "$m" 3)" yes
# What Orca says of its own as a key is typed is not said again.
check "the typed 1 is said once" "$(times_said "$m" 1)" 1
check "the typed 2 is said once" "$(times_said "$m" 2)" 1

# The keys by Tab and Space; Enter on a focused key is Equals.
xdotool key Next
tab_to "1 push button" && check "Tab reaches the key 1" yes yes || check "Tab reaches the key 1" no yes
xdotool key space
tab_to "加 push button" || true
xdotool key space
tab_to "2 push button" || true
m=$(mark)
xdotool key space Return
check "1 加 2 by Space, then Enter on a focused key: 3 is spoken" "$(says "$m" 3)" yes

# The pop-up menu from the keyboard.
m=$(mark)
xdotool key shift+F10
check "Shift+F10 opens the menu and its first item is read" "$(hears "$m" '帮助')" yes
# Past automatic output to the formula panel, then the tax panel.
m=$(mark)
xdotool key --delay 200 Down Down Down Return
check "the tax panel opened from the keyboard speaks its first box" "$(hears "$m" '请输入您的工资金额')" yes
m=$(mark)
xdotool key --delay 200 Escape Next
check "Esc closes the panel, the keys work the calculator again" "$(says "$m" 0)" yes

# A right-button action from the keyboard: sin⁻¹ of 0.5.
xdotool key --delay 150 Next 0 period 5
tab_to "正弦(右键取反) push button" && check "Tab reaches sin" yes yes || check "Tab reaches sin" no yes
m=$(mark)
xdotool key shift+space
check "Shift+Space on sin gives sin⁻¹: 30 is spoken" "$(says "$m" 30)" yes

# The unit window: opened by Space on its key and said, F6 into its table, a unit made the main
# one by Enter, F6 back to the calculator.
tab_to "常用单位" && check "Tab reaches the unit key" yes yes || check "Tab reaches the unit key" no yes
m=$(mark)
xdotool key space
check "the unit window opening is said with its first row" "$(hears "$m" '单位换算表，F6 进入：30 米，30 克')" yes
m=$(mark)
xdotool key F6
check "F6 goes into the unit table: its first cell is read" "$(hears "$m" '30 米')" yes
m=$(mark)
xdotool key --delay 200 Down Down Down Down Down
check "Down reads the units below" "$(hears "$m" '0.03 公里')" yes
shot orca-unit-table.png
m=$(mark)
xdotool key Return
check "Enter makes 公里 the main unit, as a click does" "$(says "$m" '主单位：30 公里')" yes
m=$(mark)
xdotool key F6
check "F6 gives the keys back to the calculator's unit key" "$(hears "$m" '常用单位')" yes
m=$(mark)
xdotool key space
check "the unit window closing is said" "$(says "$m" '单位换算表已关闭')" yes

# The constants table by Shift+Space on π: its cells read with name, value and unit, Enter on
# a value enters it.
tab_to "圆周率" && check "Tab reaches π" yes yes || check "Tab reaches π" no yes
m=$(mark)
xdotool key shift+space
check "the constants table opens with the keys in its first value" "$(hears "$m" 'π 3.14159265359')" yes
m=$(mark)
xdotool key --delay 200 Down Down Down
check "Down reads the speed of light with its value" "$(hears "$m" '真空中的光速 299792458 米/秒')" yes
shot orca-constants-table.png
m=$(mark)
xdotool key Return
check "Enter on the value enters it" "$(says "$m" 299792458)" yes
xdotool key Escape

# Compact mode by Space on the LCD, and back; the hand and the tray button are in the Tab ring.
tab_to "抓取下层窗口选中的公式或数字" && check "Tab reaches the grab hand" yes yes || check "Tab reaches the grab hand" no yes
shot orca-hand-focused.png
tab_to "最小化到托盘" && check "Tab reaches the tray button" yes yes || check "Tab reaches the tray button" no yes
shot orca-tray-button-focused.png
tab_to "语音开，角度，空格键切换紧凑模式" && check "Tab reaches the LCD" yes yes || check "Tab reaches the LCD" no yes
m=$(mark)
xdotool key space
check "Space on the LCD: compact mode is said" "$(says "$m" '紧凑模式')" yes
shot orca-compact.png
m=$(mark)
xdotool key space
check "Space again: the whole calculator is said" "$(says "$m" '完整计算器')" yes
check "Orca never says the word notification" "$(spoken | grep -c notification || true)" 0

spoken >"$work/orca-transcript.txt"
if [ -n "${TESSARO_SHOTS:-}" ]; then cp "$work/orca-transcript.txt" "$TESSARO_SHOTS/" && cp "$log" "$TESSARO_SHOTS/orca-debug.log"; fi
finish "Orca"
