#!/usr/bin/env bash
# Installs the Debian packages that are missing from the lists named (scripts/packages/<list>.txt;
# all of them when none is named), then configures and builds each preset given, e.g.
# `scripts/setup.sh --packages=build,run release` or `scripts/setup.sh dev`.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=(scripts/packages/*.txt)
if [[ ${1:-} == --packages=* ]]; then
    IFS=, read -ra names <<<"${1#--packages=}"
    lists=()
    for name in "${names[@]}"; do
        [[ -f "scripts/packages/$name.txt" ]] || {
            echo "setup: no package list scripts/packages/$name.txt" >&2
            exit 2
        }
        lists+=("scripts/packages/$name.txt")
    done
    shift
fi

missing=()
while read -r package; do
    [[ -z "$package" || "$package" == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done < <(cat "${lists[@]}")

if ((${#missing[@]})); then
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    echo "setup: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

for preset in "$@"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
