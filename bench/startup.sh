#!/usr/bin/env bash
# Start-up time (exec to the first painted window), peak memory and idle CPU of the calculator,
# side by side with a minimal Qt program showing one 432 × 439 frameless picture. Runs under its
# own Xvfb with openbox. Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
source scripts/xvfb-session.sh
export XDG_CONFIG_HOME="$work/config" TESSARO_REPORT_FIRST_PAINT=1
mkdir -p "$XDG_CONFIG_HOME"

one_run() { # command...: prints "ms peak_kb" for one start
  local start out paint
  start=$(date +%s%3N)
  out=$(timeout 20 /usr/bin/time -f "peak-kb %M" "$@" 2>&1 || true)
  paint=$(echo "$out" | sed -n 's/^first-paint-ms //p')
  echo "$((paint - start)) $(echo "$out" | sed -n 's/^peak-kb //p')"
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

# The two programs take turns, so a busy moment of the machine weighs on both alike.
minimal_cmd=("$build/bin/minimal_window" resources/skin/MAIN_UP.jpg)
tessaro_cmd=("$build/bin/tessaro")
one_run "${minimal_cmd[@]}" >/dev/null
one_run "${tessaro_cmd[@]}" >/dev/null
: >"$work/minimal" && : >"$work/tessaro"
for _ in $(seq "$runs"); do
  one_run "${minimal_cmd[@]}" >>"$work/minimal"
  one_run "${tessaro_cmd[@]}" >>"$work/tessaro"
done
mt=$(cut -d' ' -f1 "$work/minimal" | median)
mm=$(cut -d' ' -f2 "$work/minimal" | median)
tt=$(cut -d' ' -f1 "$work/tessaro" | median)
tm=$(cut -d' ' -f2 "$work/tessaro" | median)
printf '%-10s %8s %10s\n' program "start ms" "peak MB"
printf '%-10s %8d %10.1f\n' minimal "$mt" "$(echo "$mm / 1024" | bc -l)"
printf '%-10s %8d %10.1f\n' tessaro "$tt" "$(echo "$tm / 1024" | bc -l)"
printf 'start-up ratio %.2f (target 1.3), extra memory %.1f MB (target 12)\n' \
  "$(echo "$tt / $mt" | bc -l)" "$(echo "($tm - $mm) / 1024" | bc -l)"

# Idle: the CPU time the calculator uses in 5 s of doing nothing.
unset TESSARO_REPORT_FIRST_PAINT
"$build/bin/tessaro" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
sleep 2
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before=$(ticks "$pid")
sleep 5
after=$(ticks "$pid")
echo "idle CPU over 5 s: $((after - before)) clock ticks ($(getconf CLK_TCK) a second)"
