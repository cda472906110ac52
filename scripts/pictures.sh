#!/usr/bin/env bash
# Takes the pictures in docs/pictures from the end-to-end runs of the real program: on openbox
# with trayer and on XFCE's panel (Linux), and the Windows build under Wine. The runs go one at
# a time, as their registered tests, keeping their named shots (E2E_PICTURES); each shot is then
# reduced to a few colours. Needs root, as the runs do; the test runs themselves take no pictures.
set -euo pipefail
cd "$(dirname "$0")/.."

# windows-release makes the zip whose program the Wine run unpacks.
scripts/setup.sh --packages=build,run,test,windows,pictures windows-release
cmake --preset dev >/dev/null
cmake --build --preset dev --target pironea e2e_check_server e2e_tray_probe

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
E2E_PICTURES=$shots ctest --preset dev -R '^e2e_(program|xfce|wine)$' -j1 --output-on-failure

mkdir -p docs/pictures
for shot in "$shots"/*.png; do
    pngquant --force --strip --speed 1 --output "docs/pictures/${shot##*/}" 64 "$shot"
done
ls -l docs/pictures
