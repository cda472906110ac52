#!/bin/bash
# A year of checks of the real program: its window on Qt's event loop, its worker, its name
# lookups through the system (the namespace's /etc/hosts) and its log on the disk, against the
# end-to-end check server in a process of its own, inside the harness's private namespace. The
# program's clock runs SPEED times fast (libfaketime, which shortens its timers' waits as well),
# so that its 30 s ticks come every 30/SPEED s. The address changes every CHANGE_EVERY cycles,
# so each change is recorded at the log's cap, with its balloon; one cycle in FAULT_EVERY
# fails, in turn refused, silent, a server error, ill-formed CP932, a huge body and zero bytes.
# A hundred times along the way: resident set, heap in use and the characters of the text
# controls (from inside, bench_year_sampler), descriptors, threads and X resources. Past the
# first 5 %, each figure's fitted line must stay level (bench/year.awk); the plot draws the
# resident set, descriptors and threads against the cycles.
#
# Cycles are counted as the check server's requests (a failed first URL makes two, a refused
# one none), so a run is CYCLES requests long.
#
# Environment: E2E_CHECK_SERVER, E2E_PIRONEA, BENCH_YEAR_SAMPLER (the sampler library),
# BENCH_PROGRAM_DIR (a folder on the disk), BENCH_YEAR_SAMPLES, BENCH_YEAR_TABLE and
# BENCH_YEAR_PLOT (absolute paths of the outputs), BENCH_YEAR_CYCLES (default 50000),
# BENCH_YEAR_SPEED (default 2000).
# shellcheck disable=SC2317 # functions called through the harness's waits
source "$(dirname "$0")/../tests/e2e/harness.sh"
source "$(dirname "$0")/history.sh"
e2e_enter_namespace "$@"

CYCLES=${BENCH_YEAR_CYCLES:-50000}
SPEED=${BENCH_YEAR_SPEED:-2000}
CHANGE_EVERY=20
FAULT_EVERY=250
SAMPLES=100
FAULTS=(refuse silent status-500 bad-cp932 huge zeros)
FAKETIME_LIBRARY=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
YEAR_AWK=$(cd "$(dirname "$0")" && pwd)/year.awk

# The sum of the X resources a client holds (windows, GCs, fonts, pixmaps, pictures, ...), by
# its process id.
x_resources() {
    xrestop -b -m 1 | awk -v pid="$1" '
        /^[0-9]+ - / {mine = $0 ~ "\\( PID: *" pid " *\\):$"; found = found || mine; next}
        mine && /^\t(windows|GCs|fonts|pixmaps|pictures|glyphsets|colormaps|passive grabs|cursors|unknowns) *:/ {
            split($0, field, ":")
            total += field[2]
        }
        END {if (found) print total + 0}'
}

# A full history whose lines are as long as those the year records for its addresses, so that
# the log and the control neither grow nor shrink as they are replaced; the failures recorded
# make lines no longer than those.
write_year_history() {
    local i
    for ((i = 0; i < HISTORY_LINES; i++)); do
        printf '2026/01/01 00:00:00 :グローバル198.51.100.%d:ローカル192.0.2.10\r\n' $((100 + i % 150))
    done | iconv -f UTF-8 -t CP932 >"$1"
}

# The descriptors PID holds at rest: a check in flight holds a few for a moment, so the least of
# five reads some ticks apart is the level a leak would raise.
descriptors_at_rest() {
    local i count least=
    for ((i = 0; i < 5; i++)); do
        count=$(find "/proc/$1/fd" -mindepth 1 | wc -l)
        if [[ -z $least ]] || ((count < least)); then
            least=$count
        fi
        sleep 0.01
    done
    echo "$least"
}

sampler_lines() { wc -l <"$SAMPLER_OUT"; }

sampler_answered() { (($(sampler_lines) > SAMPLER_LINES)); }

# take_sample CYCLE: one line of the samples: "CYCLE CHANGES RSS-KIB HEAP-BYTES
# DOCUMENT-CHARACTERS DESCRIPTORS THREADS X-RESOURCES".
take_sample() {
    local inside rss threads fds xres
    SAMPLER_LINES=$(sampler_lines)
    echo >&7
    e2e_wait_until 30 "the sampler answers" sampler_answered
    inside=$(tail -n 1 "$SAMPLER_OUT")
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$PROGRAM_PID/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$PROGRAM_PID/status")
    fds=$(descriptors_at_rest "$PROGRAM_PID")
    xres=$(x_resources "$PROGRAM_PID")
    [[ -n $rss && -n $threads && -n $xres ]] ||
        e2e_fail "sampling the program at cycle $1: rss '$rss' threads '$threads' X '$xres'"
    echo "$1 $CHANGES $rss $inside $fds $threads $xres" >>"$BENCH_YEAR_SAMPLES"
}

# fault MODE: the server fails one cycle (a refusal two, so that the program reports it).
fault() {
    local count
    count=$(e2e_request_count)
    e2e_set_mode "$1"
    if [[ $1 == refuse ]]; then
        sleep "$(awk -v speed="$SPEED" 'BEGIN {print 2 * 30 / speed + 0.05}')"
    else
        e2e_wait_until 60 "the program's faulty cycle" e2e__has_requests $((count + 1))
    fi
    e2e_set_mode page
}

# The cycles, steered by the count of requests: the address changed, a fault made, a sample
# taken when each one's turn comes.
run_year() {
    local count=0 last=0 still=0 next_change=$CHANGE_EVERY next_fault=$((FAULT_EVERY / 2))
    local next_sample=$((CYCLES / SAMPLES)) faults=0
    CHANGES=0
    while ((count < CYCLES)); do
        count=$(e2e_request_count)
        if ((count >= next_sample)); then
            take_sample "$count"
            next_sample=$(((count / (CYCLES / SAMPLES) + 1) * (CYCLES / SAMPLES)))
        fi
        if ((count >= next_change)); then
            CHANGES=$((CHANGES + 1))
            e2e_set_address "198.51.100.$((100 + CHANGES % 150))"
            next_change=$((next_change + CHANGE_EVERY))
        fi
        if ((count >= next_fault)); then
            fault "${FAULTS[faults % ${#FAULTS[@]}]}"
            faults=$((faults + 1))
            next_fault=$((next_fault + FAULT_EVERY))
        fi
        if ((count == last)); then
            ((++still < 6000)) || e2e_fail "the program stopped checking at cycle $count"
        else
            last=$count still=0
        fi
        sleep 0.01
    done
}

[[ -x ${E2E_PIRONEA:-} ]] || e2e_fail "not a program: ${E2E_PIRONEA:-}"
[[ -f ${BENCH_YEAR_SAMPLER:-} ]] || e2e_fail "no sampler library: ${BENCH_YEAR_SAMPLER:-}"
[[ -f $FAKETIME_LIBRARY ]] || e2e_fail "no libfaketime (Debian package faketime)"
[[ -d ${BENCH_PROGRAM_DIR:-} ]] || e2e_fail "BENCH_PROGRAM_DIR is not a folder"

e2e_start_check_server 203.0.113.7
e2e_start_desktop
install_program_under "$BENCH_PROGRAM_DIR" pironea-year
write_year_history "$E2E_WORK/full-history.txt"
prepare_program_folder "$E2E_PROGRAM_DIR" "$E2E_WORK/full-history.txt"
SAMPLER_OUT=$E2E_WORK/sampler.out
mkfifo "$E2E_WORK/sampler"
: >"$SAMPLER_OUT"
: >"$BENCH_YEAR_SAMPLES"
e2e_spawn program bash -c 'cd "$1" && shift && exec env "$@"' year "$E2E_PROGRAM_DIR" \
    LD_PRELOAD="$BENCH_YEAR_SAMPLER $FAKETIME_LIBRARY" FAKETIME="+0 x$SPEED" \
    BENCH_SAMPLER_FIFO="$E2E_WORK/sampler" BENCH_SAMPLER_OUT="$SAMPLER_OUT" ./pironea
PROGRAM_PID=$(e2e_pid program)
# Read-write: a FIFO opened for writing alone waits for its reader, for ever if the program never
# starts.
exec 7<>"$E2E_WORK/sampler"
close_sampler() { exec 7>&-; }
e2e_at_exit close_sampler
e2e_wait_tray_icon "$PROGRAM_PID" 60

started=$SECONDS
run_year
took=$((SECONDS - started))
{
    echo "A year of checks of the real program: $CYCLES cycles (a year at one check every 30 s" \
        "is 1051200) in $took s, its clock $SPEED times fast, one tick every" \
        "$(awk -v speed="$SPEED" 'BEGIN {printf "%g", 30000 / speed}') ms; $CHANGES changes" \
        "of the address, one every $CHANGE_EVERY cycles, each recorded at the 4096-line cap" \
        "on $(findmnt -n -o FSTYPE -T "$E2E_PROGRAM_DIR"); one cycle in $FAULT_EVERY failed," \
        "in turn: ${FAULTS[*]}."
    echo
} >"$BENCH_YEAR_TABLE"
flat=0
awk -f "$YEAR_AWK" -v warmup=$((SAMPLES * 5 / 100)) "$BENCH_YEAR_SAMPLES" >>"$BENCH_YEAR_TABLE" ||
    flat=$?
gnuplot -e "samples='$BENCH_YEAR_SAMPLES'; plot_file='$BENCH_YEAR_PLOT'" \
    "$(dirname "$YEAR_AWK")/year.gnuplot" || e2e_fail "plotting the year"
((flat == 0)) || e2e_fail "a figure grows over the year (see $BENCH_YEAR_TABLE)"
e2e_done
