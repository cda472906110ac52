#!/usr/bin/env bash
# Builds the program and the baselines optimised, runs every benchmark and makes one table:
# each figure of the program against its baseline, measured in the same run on the same local
# check server, under a header with the commit measured (and whether its tree had changes), the
# machine, its kernel, the file system of the program's folder and the date. The desktop figures
# run inside a private network namespace (root needed).
#
#     scripts/bench.sh            # BENCH_RUNS=3 runs, each ten idle ticks and 20 records
#
# The raw samples go to bench/results/$BENCH_NAME.txt (default "latest"), the table to
# bench/results/$BENCH_NAME.md, and the table into the Markdown page that holds the markers
# "<!-- bench table -->" and "<!-- end bench table -->", so that no figure there is one this
# script did not make.
#
# Then a year of checks (bench_year_of_checks) with its own table: BENCH_YEAR_CYCLES cycles,
# 1000000 unless set; 0 skips it.
#
# BENCH_PROGRAM_DIR=<folder> puts the program's folder there instead of in the build folder (on
# the machine's disk, where each save pays its flushes; a tmpfs reference route is measured
# beside it). BENCH_PIRONEA=<executable> measures another build of the program (RelWithDebInfo:
# the uprobes find its functions by their symbols). BENCH_IDLE_SECONDS and BENCH_RECORDS shorten
# a run to check that the bench works.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --packages=build,run,test,bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j2 --target pironea e2e_check_server bench_tray_baseline \
    bench_work_baseline bench_fetch_baseline bench_record_baseline bench_year_of_checks >/dev/null

build=$PWD/build/bench
name=${BENCH_NAME:-latest}
raw=$PWD/bench/results/$name.txt
table=$PWD/bench/results/$name.md
mkdir -p bench/results
export BENCH_RESULTS=$raw
export BENCH_PROGRAM_DIR=${BENCH_PROGRAM_DIR:-$build}
export E2E_CHECK_SERVER=$build/tests/e2e/e2e_check_server
export E2E_PIRONEA=${BENCH_PIRONEA:-$build/app/pironea}
export E2E_ARTIFACTS=$build/bench-artifacts
export BENCH_TRAY_BASELINE=$build/bench/bench_tray_baseline
export BENCH_WORK_BASELINE=$build/bench/bench_work_baseline
export BENCH_FETCH_BASELINE=$build/bench/bench_fetch_baseline
export BENCH_RECORD_BASELINE=$build/bench/bench_record_baseline

# Changes outside the results and the pages are changes to what was measured.
changed=$(git status --porcelain -- . ':(exclude)bench/results' ':(exclude)*.md' | wc -l)
{
    echo "info Commit $(git rev-parse --short HEAD)$( ((changed == 0)) ||
        echo ", with $changed changed files not committed")" \
        "(${BENCH_PIRONEA:+the program: $BENCH_PIRONEA; }bench build RelWithDebInfo);" \
        "$(date -u '+%Y-%m-%d %H:%M UTC')"
} >"$raw"

bash bench/desktop_bench.sh 2>"$build/bench.log" || {
    echo "bench: the desktop run failed; see $build/bench.log and $E2E_ARTIFACTS" >&2
    exit 1
}
awk -f bench/table.awk "$raw" >"$table"

year_cycles=${BENCH_YEAR_CYCLES:-1000000}
if [ "$year_cycles" != 0 ]; then
    # Its log's folder lies beside the build, on the disk, where each save pays its flushes.
    {
        echo
        echo "The year of checks; the log's folder on $(stat -f -c %T "$build")"
        echo
        TMPDIR=$build nice "$build/bench/bench_year_of_checks" "$year_cycles"
    } >>"$table"
fi
cat "$table"

bench/paste_table.sh "$table"
