#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own with openbox (or as XVFB_WM says), through Qt's
# xcb platform, once the window manager manages windows.
# Usage: xvfb_run.sh SOURCE_DIR COMMAND [ARG]...
set -euo pipefail
source "$1/scripts/xvfb-session.sh"
shift
export QT_QPA_PLATFORM=xcb
"$@"
