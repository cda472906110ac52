#!/usr/bin/env bash
# Removes from a prefix (default ~/.local) every file that the installs put there, as the
# prefix's install manifest lists them, the autostart entry included, and the lock file the
# program leaves beside itself. The settings and log files beside the program stay, and with
# them the program's folder.
#
# Usage: scripts/uninstall.sh [prefix]
set -euo pipefail

prefix=$(realpath -m -- "${1:-$HOME/.local}")
manifest=$prefix/share/pironea/install_manifest.txt
if [[ ! -f "$manifest" ]]; then
    echo "uninstall: no install of pironea in $prefix ($manifest is missing)" >&2
    exit 1
fi

folders=()
while IFS= read -r file; do
    [[ "$file" == /* ]] || continue
    if [[ -f "$file" || -L "$file" ]]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
    # The program's own folders are named after it; the shared ones (menu, icons) stay.
    [[ "$(basename "$(dirname "$file")")" == pironea ]] && folders+=("$(dirname "$file")")
done <"$manifest"
rm -f -- "$manifest"
folders+=("$(dirname "$manifest")")

for folder in "${folders[@]}"; do
    # The program's one-copy lock, which it leaves beside its files.
    rm -f -- "$folder/pironea.lock"
    rmdir --ignore-fail-on-non-empty -- "$folder" 2>/dev/null || true
    if [[ -d "$folder" ]]; then
        echo "kept $folder with:" $(ls -A -- "$folder")
    fi
done
