#!/usr/bin/env bash
# Sets up a fresh Debian machine, then runs every check the project has: formatting, the test
# suites under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer,
# the fuzz targets for FUZZ_SECONDS each (default 60), the Windows build's suites under Wine,
# and last the plain debug suite with the end-to-end runs (the Windows program's under Wine
# among them). Each stage ends with how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

# stage NAME COMMAND...: runs the command and says how long it took, so that the time CI has
# left stays visible.
stage() {
    local start=$SECONDS
    echo "== $1"
    "${@:2}"
    echo "== $1: $((SECONDS - start)) s (total $SECONDS s)"
}

run_suite() {
    "${@:3}" ctest --preset "$1" -j"$2" --timeout 300
}

# windows-release makes the Windows zip and installer that the debug suite's Wine runs check.
stage "set-up and builds" scripts/setup.sh --packages=build,run,test,windows,fuzz \
    asan tsan windows windows-release dev
stage "format" cmake --build --preset dev --target format-check
stage "test suite: asan" run_suite asan 2
# ThreadSanitizer cannot map its shadow memory under the kernel's full address randomisation.
stage "test suite: tsan" run_suite tsan 2 setarch "$(uname -m)" -R
stage "fuzzers" scripts/fuzz.sh
# One suite at a time under Wine: two at once have made its server drop a client and a worker's
# cycle miss its deadline. Wine 8.0 now and then loses a thread started just as another ends
# (it never runs: a read waits out its bound, or the test hangs); a test that fails gets one
# more run, and ctest's output shows each one that needed it. The longest suite takes 40 s.
stage "test suite: windows" ctest --preset windows -j1 --timeout 120 --repeat until-pass:2
# The end-to-end runs spend most of their time waiting for the program's ticks: four at a time.
stage "test suite: dev" run_suite dev 4
