#!/usr/bin/env bash
# Sets up, builds and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ -x build/bin/tessaro ]; then
  exec build/bin/tessaro "$@"
fi
cat <<'MSG'
The calculator window is not built yet. Until it is, the calculator runs headless:
build/bin/tessaro-sim takes key names (k1 k2 kadd k3 kdy ...) and prints what the LCD,
the tape line and the voice would show. Example: 12 + 3 =
MSG
build/bin/tessaro-sim --trace k1 k2 kadd k3 kdy
