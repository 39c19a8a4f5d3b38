#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

bash scripts/build.sh build RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$jobs"

bash scripts/build.sh build-sanitize Debug -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
