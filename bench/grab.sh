#!/usr/bin/env bash
# The grab's read of a 1, 10 and 50 MB clipboard under Xvfb: the time to refuse it past the
# calculator's limit, the time to read it whole, and the peak memory of reading 50 MB whole
# (against that of refusing it).
# Usage: bench/grab.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
export XVFB_NO_WM=1
source "$src/scripts/xvfb-session.sh"
"$build/bin/tessaro_selection_bench"
for case in BM_GrabRefusedPastTheLimit/50 BM_GrabReadWhole/50; do
  /usr/bin/time -f "$case: peak memory %M KB" "$build/bin/tessaro_selection_bench" \
    --benchmark_filter="^$case" >/dev/null
done
