#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the libFuzzer targets (the `fuzz` preset) and runs
# each for FUZZ_SECONDS (default 60). Seeds come from tests/fuzz/seeds/<target>/ when present;
# a finding stops the run and is kept as build/fuzz/findings/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-60}

scripts/setup.sh --packages=build,fuzz fuzz
mkdir -p build/fuzz/findings

for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    [[ -x "$fuzzer" ]] || continue
    name=$(basename "$fuzzer")
    echo "== fuzzing $name for ${fuzz_seconds}s"
    corpus=$(mktemp -d)
    seeds=()
    [[ -d "tests/fuzz/seeds/$name" ]] && seeds=("tests/fuzz/seeds/$name")
    log=build/fuzz/findings/$name.log
    if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        tail -n 60 "$log"
        rm -rf "$corpus"
        exit 1
    fi
    tail -n 3 "$log"
    rm -rf "$corpus"
done
