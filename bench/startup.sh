#!/usr/bin/env bash
# Start-up time (exec to the first painted window), peak memory and idle CPU of the calculator,
# side by side with a minimal Qt program showing one 432 × 439 frameless picture. Runs under its
# own Xvfb with openbox. Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-15}
XVFB_FIRST_DISPLAY=70
source scripts/xvfb-session.sh
export XDG_CONFIG_HOME="$work/config" TESSARO_REPORT_FIRST_PAINT=1
mkdir -p "$XDG_CONFIG_HOME"

measure() { # name, command...: prints "name median_ms median_peak_kb"
  local name=$1
  shift
  local times=() mems=()
  "$@" >/dev/null 2>&1 || true # warm the caches once
  for _ in $(seq "$runs"); do
    local start out paint
    start=$(date +%s%3N)
    out=$(/usr/bin/time -f "peak-kb %M" "$@" 2>&1 || true)
    paint=$(echo "$out" | sed -n 's/^first-paint-ms //p')
    times+=($((paint - start)))
    mems+=("$(echo "$out" | sed -n 's/^peak-kb //p')")
  done
  local t m
  t=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  m=$(printf '%s\n' "${mems[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  echo "$name $t $m"
}

minimal=$(measure minimal "$build/bin/minimal_window" resources/skin/MAIN_UP.jpg)
tessaro=$(measure tessaro "$build/bin/tessaro")
read -r _ mt mm <<<"$minimal"
read -r _ tt tm <<<"$tessaro"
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
