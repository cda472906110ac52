#!/usr/bin/env bash
# Runs a cross-built Windows program with windows under Wine, as wine-run.sh does, on the
# display given by DISPLAY or else on an Xvfb of its own for the run.
set -euo pipefail
here=$(dirname "$0")
if [[ -n "${DISPLAY:-}" ]] || ! command -v Xvfb >/dev/null; then
    exec "$here/wine-run.sh" "$@" # without a display the suite says so itself
fi
displayfd=$(mktemp)
Xvfb -displayfd 3 -nolock -screen 0 1024x768x24 -nolisten tcp 3>"$displayfd" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfd"' EXIT
for _ in $(seq 100); do
    [[ -s "$displayfd" ]] && break
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$displayfd")"
"$here/wine-run.sh" "$@"
