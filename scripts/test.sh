#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzz targets for a bounded number of runs each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

# Every C++ file as .clang-format lays it out.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

bash scripts/build.sh build RelWithDebInfo -DBUILD_TESTING=ON
ctest --test-dir build --output-on-failure -j "$jobs"

bash scripts/build.sh build-sanitize Debug -DTESSARO_SANITIZE=ON -DTESSARO_BENCH=OFF -DTESSARO_DESKTOP=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

CXX=clang++ bash scripts/build.sh build-fuzz RelWithDebInfo -DTESSARO_FUZZ=ON -DTESSARO_BENCH=OFF
ctest --test-dir build-fuzz --output-on-failure -j "$jobs"
