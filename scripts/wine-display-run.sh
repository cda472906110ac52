#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine on a display of its own (Xvfb), for the suites
# that need Wine's shell: wine-display-run.sh <prefix> <program> [arguments]. The prefix is
# the display's alone: Wine's shell lives as long as the prefix's server and must not outlive
# the display. Exit 77 when the machine has no Xvfb (a failure under CI=true).
set -euo pipefail
here=$(dirname "$0")

if ! command -v Xvfb >/dev/null; then
    echo "wine-display-run: Xvfb is missing" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi

exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 30 display <&"$display_fd" || {
    echo "wine-display-run: Xvfb did not start" >&2
    exit 1
}
export DISPLAY=:$display

status=0
"$here/wine-run.sh" "$@" || status=$?
WINEPREFIX=$1 wineserver -k 2>/dev/null || true
kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
exit "$status"
