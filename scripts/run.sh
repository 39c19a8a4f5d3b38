#!/usr/bin/env bash
# Installs what building and running need, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-build.sh
# Without the test tools the tests cannot be configured: a fresh build folder leaves them out,
# and the test command turns them on.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
bash scripts/build.sh build RelWithDebInfo "${testing[@]}"
exec build/bin/tessaro "$@"
