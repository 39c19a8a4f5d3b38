#!/usr/bin/env bash
# tessaro --version and --help answer without a display and before Qt loads any platform plugin
# (QT_DEBUG_PLUGINS would report one on standard error); anything else of the program's is
# refused with status 2.
# Usage: command_line_test.sh PROGRAM VERSION
set -uo pipefail
program=$1
version=$2
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1 (got '$2', expected '$3')"; failures=$((failures + 1)); fi
}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QT_DEBUG_PLUGINS=1 "$program" "$@" >"$out" 2>"$err"; }

# args | status | standard output (first line) | standard error (first line)
while IFS='|' read -r args status stdout stderr; do
  read -ra argv <<<"$args"
  run "${argv[@]}"
  got=$?
  check "tessaro $args: status" "$got" "$status"
  check "tessaro $args: standard output" "$(head -n 1 "$out")" "$stdout"
  check "tessaro $args: standard error" "$(head -n 1 "$err")" "$stderr"
done <<EOF_CASES
--version|0|tessaro $version|
-v|0|tessaro $version|
--help|0|Usage: tessaro [OPTION]...|
-h -platform xcb|0|Usage: tessaro [OPTION]...|
--bogus|2||tessaro: unknown option '--bogus'
-platform xcb --verison|2||tessaro: unknown option '--verison'
notes.txt|2||tessaro: unexpected argument 'notes.txt'
-display|2||tessaro: option '-display' needs a value
EOF_CASES

check "the help names every option of ours" "$(run --help; grep -cE '^  -h, --help|^  -v, --version' "$out")" 2

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "all command line checks passed"
