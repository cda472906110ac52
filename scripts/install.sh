#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and installs it for the current user into
# a prefix that the user owns (default ~/.local): the program in <prefix>/lib/pironea, where it
# keeps its settings and log, its menu entry and its icon under <prefix>/share. --autostart
# adds ~/.config/autostart/pironea.desktop, so that it starts at login.
#
# Usage: scripts/install.sh [--autostart] [prefix]
set -euo pipefail

usage() {
    echo "usage: $0 [--autostart] [prefix]" >&2
    exit 2
}

autostart=false
prefix=$HOME/.local
for arg in "$@"; do
    case $arg in
    --autostart) autostart=true ;;
    -*) usage ;;
    *) prefix=$arg ;;
    esac
done
# Files that root owns would keep the user's program from writing its settings and log.
if [[ -n "${SUDO_USER:-}" ]]; then
    echo "install: run this as the user who will use the program, not through sudo" >&2
    exit 2
fi
# The menu entry names the program by its absolute path.
prefix=$(realpath -m -- "$prefix")

cd "$(dirname "$0")/.."
scripts/setup.sh --packages=build,run release
cmake --install build/release --prefix "$prefix"
if $autostart; then
    cmake --install build/release --prefix "$prefix" --component autostart
fi
