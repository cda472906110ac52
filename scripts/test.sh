#!/usr/bin/env bash
# Sets up a fresh Debian machine, then runs every check the project has: formatting, the test
# suites under AddressSanitizer with UndefinedBehaviorSanitizer and under ThreadSanitizer,
# the fuzz targets for FUZZ_SECONDS each (default 60), and last the plain debug suite, whose
# summary line ends the output.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-60}

scripts/setup.sh asan tsan fuzz dev
cmake --build --preset dev --target format-check

run_suite() {
    echo "== test suite: $1"
    "${@:2}" ctest --preset "$1" -j2 --timeout 300
}
run_suite asan
# ThreadSanitizer cannot map its shadow memory under the kernel's full address randomisation.
run_suite tsan setarch "$(uname -m)" -R

for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    [[ -x "$fuzzer" ]] || continue
    echo "== fuzzing $(basename "$fuzzer") for ${fuzz_seconds}s"
    corpus=$(mktemp -d)
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -3
    rm -rf "$corpus"
done

run_suite dev
