#!/usr/bin/env bash
# Runs the test command again and again from a fresh clone of HEAD with a CPU load beside it, and
# stops at the first failure: a test that waits for a sleep instead of a fact fails here first.
#   scripts/stress-runs.sh [RUNS] [full|release]
# full is the README's test command; release only its first pass (build and ctest as built).
# Each run's log is kept in the printed folder, with the folders of failed Xvfb tests.
set -euo pipefail
runs=${1:-10}
what=${2:-full}
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d -t tessaro-stress.XXXXXX)"
git clone -q "$here" "$out/clone"
cd "$out/clone"
[ "$what" = full ] || bash scripts/setup.sh

# A failing test under Xvfb leaves its folder here: logs, recordings, screenshots.
export TESSARO_KEEP_FAILED="$out/failed"
command -v stress-ng >/dev/null || { echo "stress-ng is missing (apt-get install stress-ng): no load, no runs"; exit 1; }
stress-ng --cpu "$(nproc)" --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true' EXIT
# The runs count only with the load on: its workers are running before the first.
for _ in $(seq 100); do
  workers=$(pgrep -c -P "$load" 2>/dev/null || true)
  [ "$workers" -ge "$(nproc)" ] && break
  kill -0 "$load" 2>/dev/null || break
  sleep 0.1
done
[ "$workers" -ge "$(nproc)" ] || { echo "stress-ng started $workers of $(nproc) workers: no runs"; exit 1; }
echo "load: stress-ng with $workers CPU workers"

for ((i = 1; i <= runs; i++)); do
  start=$SECONDS
  if [ "$what" = full ]; then
    cmd=(bash scripts/test.sh)
  else
    cmd=(bash -c 'bash scripts/build.sh build RelWithDebInfo -DBUILD_TESTING=ON &&
                  ctest --test-dir build --output-on-failure -j "$(nproc)"')
  fi
  if "${cmd[@]}" >"$out/run$i.log" 2>&1; then
    echo "run $i of $runs: passed in $((SECONDS - start)) s"
  else
    echo "run $i of $runs: FAILED after $((SECONDS - start)) s (log: $out/run$i.log)"
    grep -E 'Failed|\*\*\*' "$out/run$i.log" | head -20 || true
    exit 1
  fi
done
echo "$runs of $runs runs passed under load; logs in $out"
