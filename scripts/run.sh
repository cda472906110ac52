#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the program and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages=build,run release
exec build/release/app/pironea "$@"
