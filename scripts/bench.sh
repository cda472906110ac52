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
# Then where the start-up's time goes, stage by stage (bench/startup_stages.sh), and a year of
# checks of the real program (bench/year_bench.sh), each with its own table below the first, the
# year's plot in bench/results/$BENCH_NAME-year.png: BENCH_YEAR_CYCLES cycles, 50000 unless set
# (about 16 minutes); 0 skips it.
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
    bench_work_baseline bench_fetch_baseline bench_record_baseline bench_year_sampler >/dev/null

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

bash bench/startup_stages.sh >"$build/stages.md" 2>"$build/stages.log" || {
    echo "bench: the start-up stages failed; see $build/stages.log and $E2E_ARTIFACTS" >&2
    exit 1
}
{
    echo
    cat "$build/stages.md"
} >>"$table"

year_failed=0
if [ "${BENCH_YEAR_CYCLES:-}" != 0 ]; then
    export BENCH_YEAR_SAMPLER=$build/bench/libbench_year_sampler.so
    export BENCH_YEAR_SAMPLES=$PWD/bench/results/$name-year.txt
    export BENCH_YEAR_TABLE=$build/year-table.md
    export BENCH_YEAR_PLOT=$PWD/bench/results/$name-year.png
    rm -f "$BENCH_YEAR_TABLE"
    nice bash bench/year_bench.sh 2>"$build/year.log" || year_failed=1
    [ -s "$BENCH_YEAR_TABLE" ] || {
        echo "bench: the year of checks failed; see $build/year.log and $E2E_ARTIFACTS" >&2
        exit 1
    }
    {
        echo
        cat "$BENCH_YEAR_TABLE"
        echo
        echo "![The year of checks: resident set, descriptors and threads](bench/results/$name-year.png)"
    } >>"$table"
fi
cat "$table"

bench/paste_table.sh "$table"
if [ "$year_failed" != 0 ]; then
    echo "bench: a figure grows over the year of checks; see $build/year.log" >&2
    exit 1
fi
