#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine: wine-run.sh <prefix> <program> [arguments].
# The prefix is made once, by whichever run comes first; Wine's own messages stay quiet.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no offer to install Mono or Gecko

mkdir -p "$WINEPREFIX"
(
    flock 9
    if [[ ! -f "$WINEPREFIX/.made" ]]; then
        wineboot --init >/dev/null 2>&1
        wineserver --wait
        touch "$WINEPREFIX/.made"
    fi
) 9>"$WINEPREFIX.lock"

exec wine "$@"
