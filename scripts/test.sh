#!/usr/bin/env bash
# Sets up a fresh Debian machine, then runs every check the project has: formatting, the test
# suites under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer,
# the fuzz targets for FUZZ_SECONDS each (default 60), the Windows build's suites under Wine,
# and last the plain debug suite with the end-to-end runs (the Windows program's under Wine
# among them), whose summary line ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."

# windows-release makes the Windows zip and installer that the debug suite's Wine runs check.
scripts/setup.sh asan tsan windows windows-release dev
cmake --build --preset dev --target format-check

run_suite() {
    echo "== test suite: $1"
    "${@:2}" ctest --preset "$1" -j2 --timeout 300
}
run_suite asan
# ThreadSanitizer cannot map its shadow memory under the kernel's full address randomisation.
run_suite tsan setarch "$(uname -m)" -R

scripts/fuzz.sh

run_suite windows
run_suite dev
