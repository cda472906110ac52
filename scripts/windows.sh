#!/usr/bin/env bash
# Builds the program for 64-bit Windows with mingw-w64 (installing the Debian packages that are
# missing) and packs build/windows/pironea-<version>-win64.zip: pironea.exe and a readme.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows
cmake --build --preset windows --target windows_zip
ls build/windows/pironea-*-win64.zip
