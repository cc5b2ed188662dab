#!/usr/bin/env bash
# Runs a program natively against a private Xvfb for CTest: the server picks
# a free display itself and is stopped by its PID when the program ends, so
# runs side by side never meet.
#
#   xvfb-run.sh [XVFB_OPTION...] -- PROGRAM [ARGS...]
#
# Options before -- go to Xvfb (for example "-extension MIT-SHM").
set -uo pipefail

xvfb_options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  xvfb_options+=("$1")
  shift
done
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: xvfb-run.sh [XVFB_OPTION...] -- PROGRAM [ARGS...]" >&2; exit 2; }

display_file=$(mktemp "${TMPDIR:-/tmp}/velmoor-display.XXXXXX")
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -f "$display_file"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp "${xvfb_options[@]}" 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "xvfb-run: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$display_file" ] || { echo "xvfb-run: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

"$@"
exit $?
