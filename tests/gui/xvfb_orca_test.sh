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
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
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
typescript=$!
# speech-dispatcher is started by Orca and outlives it: ended with the session, by its pid file.
end_speech() {
  local status=$? f p
  for f in "$XDG_RUNTIME_DIR"/speech-dispatcher/pid/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done
  # Orca itself, the terminal's child, is ended and waited for too: it takes a few seconds to
  # leave, and one still leaving makes the next Orca refuse to start ("Another screen reader
  # process is already running").
  for p in $(pgrep -P "$typescript" 2>/dev/null); do pids+=("$p"); done
  cleanup "$status"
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
# Which window has the keyboard and what Orca was doing, for a failure's report: a reader whose
# log stopped long ago is stuck, and where it waits says on what.
focus_report() {
  local p
  echo "X input focus: $(xdotool getwindowfocus getwindowname 2>/dev/null || echo none)"
  echo "now $(date +%T.%N), Orca's log last: $(grep -a '^[0-9][0-9]:' "$log" | tail -n 1 | cut -c1-160)"
  for p in $(pgrep -P "$typescript" 2>/dev/null); do
    echo "Orca ($p), thread by thread:"
    ps -L -o tid=,stat=,wchan:32=,comm= -p "$p" 2>/dev/null | sed 's/^/  /'
  done
  echo "speech: $(pgrep -a -f 'speech-dispatcher|sd_espeak' 2>/dev/null | cut -c1-60 | tr '\n' ';')"
  for p in $(pgrep -f 'speech-dispatcher|sd_espeak' 2>/dev/null); do
    echo "  $p: $(ps -o stat=,wchan:32= -p "$p" 2>/dev/null)"
  done
  echo "Orca's last words:"
  spoken | tail -n 15 | sed 's/^/  /'
}
on_give_up() { focus_report; }
# The last control Orca named after mark $1, in $named: for `wait_for`.
named_since() {
  named=$(spoken | tail -n +"$(($1 + 1))" | grep -E "(push button|combo box|check box.*|切换紧凑模式)\.$" | tail -n 1)
  [ -n "$named" ]
}
# Presses Tab until Orca names the control, at most once round the window: after each Tab it
# waits for Orca to name what has the focus, and looks at the start of that line. The LCD's last
# line is its description (the hand on it is read after the LCD's number too). Gives up when
# three Tabs in a row go unnamed or after 90 s, saying where the keys went.
tab_to() {
  local m named unnamed=0 started=$SECONDS why="once round the window without '$1'"
  for _ in $(seq 80); do
    if ((SECONDS - started > 90)); then
      why="90 s of Tabs without '$1'"
      break
    fi
    m=$(mark)
    xdotool key Tab
    wait_for -t 5 named_since "$m" || named=""
    case "$named" in "$1"*) return 0 ;; esac
    if [ -n "$named" ]; then unnamed=0; else unnamed=$((unnamed + 1)); fi
    if [ "$unnamed" -ge 3 ]; then
      why="three Tabs in a row named nothing, looking for '$1'"
      break
    fi
  done
  echo "$why" >&2
  focus_report >&2
  return 1
}

# `after WHAT says|hears TEXT KEY...` presses the keys and checks that Orca says TEXT after them.
after() {
  local what=$1 how=$2 text=$3 m
  shift 3
  m=$(mark)
  xdotool key --delay 200 "$@"
  check "$what" "$("$how" "$m" "$text")" yes
}
# `reach NAME WHAT`: Tab gets to the control Orca names NAME.
reach() { check "$2" "$(tab_to "$1" && echo yes || echo no)" yes; }

# Its usual minute, four times over under load, and still inside the runner's 300 s.
give_up_after 240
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
reach "1 push button" "Tab reaches the key 1"
xdotool key space
tab_to "加 push button" || true
xdotool key space
tab_to "2 push button" || true
after "1 加 2 by Space, then Enter on a focused key: 3 is spoken" says 3 space Return

# The pop-up menu from the keyboard.
after "Shift+F10 opens the menu and its first item is read" hears '帮助' shift+F10
# Past automatic output to the formula panel, then the tax panel.
after "the tax panel opened from the keyboard speaks its first box" hears '请输入您的工资金额' Down Down Down Return
after "Esc closes the panel, the keys work the calculator again" says 0 Escape Next

# A right-button action from the keyboard: sin⁻¹ of 0.5.
xdotool key --delay 150 Next 0 period 5
reach "正弦(右键取反) push button" "Tab reaches sin"
after "Shift+Space on sin gives sin⁻¹: 30 is spoken" says 30 shift+space

# The unit window: opened by Space on its key and said, F6 into its table, a unit made the main
# one by Enter, F6 back to the calculator.
reach "常用单位" "Tab reaches the unit key"
after "the unit window opening is said with its first row" hears '单位换算表，F6 进入：30 米，30 克' space
after "F6 goes into the unit table: its first cell is read" hears '30 米' F6
after "Down reads the units below" hears '0.03 公里' Down Down Down Down Down
shot orca-unit-table.png
after "Enter makes 公里 the main unit, as a click does" says '主单位：30 公里' Return
after "F6 gives the keys back to the calculator's unit key" hears '常用单位' F6
after "the unit window closing is said" says '单位换算表已关闭' space

# The constants table by Shift+Space on π: its cells read with name, value and unit, Enter on
# a value enters it.
reach "圆周率" "Tab reaches π"
after "the constants table opens with the keys in its first value" hears 'π 3.14159265359' shift+space
after "Down reads the speed of light with its value" hears '真空中的光速 299792458 米/秒' Down Down Down
shot orca-constants-table.png
after "Enter on the value enters it" says 299792458 Return
xdotool key Escape

# Compact mode by Space on the LCD, and back; the hand and the tray button are in the Tab ring.
reach "抓取下层窗口选中的公式或数字" "Tab reaches the grab hand"
shot orca-hand-focused.png
reach "最小化到托盘" "Tab reaches the tray button"
shot orca-tray-button-focused.png
reach "语音开，角度，空格键切换紧凑模式" "Tab reaches the LCD"
after "Space on the LCD: compact mode is said" says '紧凑模式' space
shot orca-compact.png
after "Space again: the whole calculator is said" says '完整计算器' space
check "Orca never says the word notification" "$(spoken | grep -c notification || true)" 0

spoken >"$work/orca-transcript.txt"
if [ -n "${TESSARO_SHOTS:-}" ]; then cp "$work/orca-transcript.txt" "$TESSARO_SHOTS/" && cp "$log" "$TESSARO_SHOTS/orca-debug.log"; fi
finish "Orca"
