#!/usr/bin/env bash
# Builds the program for 64-bit Windows with mingw-w64 (installing the Debian packages that are
# missing), optimised and stripped (its symbols kept in build/windows-release/app), and packs
# build/windows-release/pironea-<version>-win64.zip (pironea.exe and a readme) and the per-user
# installer build/windows-release/pironea-<version>-win64.msi.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --packages=build,windows windows-release
ls build/windows-release/pironea-*-win64.zip build/windows-release/pironea-*-win64.msi
