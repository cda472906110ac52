#!/usr/bin/env bash
# Builds the program and the baselines optimised, runs every benchmark and prints one table:
# each figure of the program against its baseline, measured in the same run on the same local
# check server, with the machine, its kernel, the file system of the program's folder and the
# date above it. The desktop figures run inside a private network namespace (root needed).
#
#     scripts/bench.sh            # BENCH_RUNS=5 runs; BENCH_IDLE_SECONDS=60 of idle each
#
# Then a year of checks (bench_year_of_checks) with its own table: BENCH_YEAR_CYCLES cycles,
# 1000000 unless set; 0 skips it.
#
# BENCH_PROGRAM_DIR=<folder> puts the program's folder there (e.g. on the disk the program is
# installed on) instead of on the harness's scratch tmpfs, where a flush to the disk is free.
# BENCH_PIRONEA=<executable> measures another build of the program (RelWithDebInfo: the
# uprobes find its functions by their symbols).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --packages=build,run,test,bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target pironea e2e_check_server bench_tray_baseline \
    bench_work_baseline bench_fetch_baseline bench_record_baseline bench_year_of_checks >/dev/null

build=$PWD/build/bench
results=$build/bench-results.txt
: >"$results"
export BENCH_RESULTS=$results BENCH_RUNS=${BENCH_RUNS:-5}
export E2E_CHECK_SERVER=$build/tests/e2e/e2e_check_server
export E2E_PIRONEA=${BENCH_PIRONEA:-$build/app/pironea}
export E2E_ARTIFACTS=$build/bench-artifacts
export BENCH_TRAY_BASELINE=$build/bench/bench_tray_baseline
export BENCH_WORK_BASELINE=$build/bench/bench_work_baseline
export BENCH_FETCH_BASELINE=$build/bench/bench_fetch_baseline
export BENCH_RECORD_BASELINE=$build/bench/bench_record_baseline

bash bench/desktop_bench.sh 2>"$build/bench.log" || {
    echo "bench: the desktop run failed; see $build/bench.log and $E2E_ARTIFACTS" >&2
    exit 1
}
awk -f bench/table.awk "$results"

year_cycles=${BENCH_YEAR_CYCLES:-1000000}
if [ "$year_cycles" != 0 ]; then
    # Its log's folder lies beside the build, on the disk, where each save pays its flushes.
    echo
    echo "The log's folder on $(stat -f -c %T "$build")"
    echo
    TMPDIR=$build nice "$build/bench/bench_year_of_checks" "$year_cycles"
fi
