#!/bin/bash
# The figures that need a desktop: start-up, idle cost and memory of the real program next to
# bench_tray_baseline, and the two baselines of the check cycle and of recording a change.
# Runs inside the end-to-end harness's private namespace (Xvfb, openbox, trayer, the check
# server on 127.0.0.1:80 for the check hosts), so the program never reaches a public host.
# Appends one line per measurement to BENCH_RESULTS: FIGURE RUN PROGRAM BASELINE [TICKS].
#
# Environment: E2E_CHECK_SERVER, E2E_PIRONEA, BENCH_TRAY_BASELINE, BENCH_FETCH_BASELINE,
# BENCH_RECORD_BASELINE, BENCH_RESULTS (absolute), BENCH_RUNS (default 3), BENCH_IDLE_SECONDS
# (default 60).
# shellcheck disable=SC2317 # functions called through the harness's waits
source "$(dirname "$0")/../tests/e2e/harness.sh"
e2e_enter_namespace "$@"

RUNS=${BENCH_RUNS:-3}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-60}
HISTORY_LINES=4096
CHECK_URL=http://checkip.dyndns.com/cgi-bin/check_ip.cgi
SETTINGS=$'[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n'

result() { echo "$*" >>"$BENCH_RESULTS"; }

# A full history, newest first, in CP932 with CR LF, as the program writes it.
write_full_history() {
    local i
    for ((i = 0; i < HISTORY_LINES; i++)); do
        printf '2026/01/01 00:00:00 :グローバル198.51.%d.%d:ローカル192.0.2.10\r\n' \
            $((i / 250)) $((i % 250 + 1))
    done >"$1.utf8"
    iconv -f UTF-8 -t CP932 <"$1.utf8" >"$1"
}

# The program's folder with its settings and a full history.
prepare_program_folder() {
    printf '%s' "$SETTINGS" >"$E2E_PROGRAM_DIR/appini.ini"
    cp "$E2E_WORK/full-history.txt" "$E2E_PROGRAM_DIR/iplogfile.txt"
}

# start NAME EXECUTABLE: starts it in the program's folder; sets STARTED_PID.
start() {
    e2e__spawn "$1" bash -c 'cd "$1" && exec "$2"' start "$E2E_PROGRAM_DIR" "$2"
    STARTED_PID=${E2E_PIDS[$1]}
}

now_us() { echo "${EPOCHREALTIME/./}"; }

# startup_ms NAME EXECUTABLE: milliseconds from exec to the first window mapped into the
# tray's panel, which is trayer's socket for the icon it embeds; the process must then own an
# embedded icon.
startup_ms() {
    local events=$E2E_WORK/panel-events-$1 start_us first_us watcher
    : >"$events"
    stdbuf -oL xev -id "$(e2e_tray_panel)" -event substructure > >(
        while IFS= read -r line; do
            [[ $line == MapNotify* ]] && now_us
        done >"$events"
    ) &
    watcher=$!
    sleep 1
    start_us=$(now_us)
    start "$1" "$2"
    e2e_wait_tray_icon "$STARTED_PID" 60
    first_us=$(head -n 1 "$events")
    kill "$watcher"
    e2e_stop "$1"
    e2e_wait_until 30 "the tray is empty again" e2e_not e2e__has_tray_icon "$STARTED_PID"
    [[ -n $first_us ]] || e2e_fail "no window was mapped into the panel"
    echo $(((first_us - start_us) / 1000))
}

# CPU ticks (user + system) of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Context switches, voluntary and not, of all the threads of a process.
wake_ups() {
    cat /proc/"$1"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ {n += $2} END {print n}'
}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# The program and the baseline side by side, settled, then the same idle stretch for both.
measure_idle_and_memory() {
    local run=$1 program baseline requests
    start program "$E2E_PROGRAM"
    program=$STARTED_PID
    start baseline "$BENCH_TRAY_BASELINE"
    baseline=$STARTED_PID
    e2e_wait_tray_icon "$program" 60
    e2e_wait_tray_icon "$baseline" 60
    e2e_wait_window "$CAPTION" "$program" 60
    requests=$(e2e_request_count)
    e2e_wait_requests $((requests + 1)) 60
    sleep 5
    result memory "$run" "$(rss_kib "$program")" "$(rss_kib "$baseline")"

    local cpu_p cpu_b wake_p wake_b
    cpu_p=$(cpu_ticks "$program") cpu_b=$(cpu_ticks "$baseline")
    wake_p=$(wake_ups "$program") wake_b=$(wake_ups "$baseline")
    requests=$(e2e_request_count)
    sleep "$IDLE_SECONDS"
    local ticks=$(($(e2e_request_count) - requests))
    result idle-cpu "$run" $(($(cpu_ticks "$program") - cpu_p)) \
        $(($(cpu_ticks "$baseline") - cpu_b)) "$ticks"
    result idle-wakeups "$run" $(($(wake_ups "$program") - wake_p)) \
        $(($(wake_ups "$baseline") - wake_b)) "$ticks"
    e2e_stop baseline
    e2e_stop program
}

CAPTION="ピロネア ver1.6.0.0"
for program in "${E2E_PIRONEA:-}" "${BENCH_TRAY_BASELINE:-}" "${BENCH_FETCH_BASELINE:-}" \
    "${BENCH_RECORD_BASELINE:-}"; do
    [[ -x $program ]] || e2e_fail "not a program: $program"
done

e2e_start_check_server 203.0.113.7
e2e_start_desktop
write_full_history "$E2E_WORK/full-history.txt"
e2e_install_program "$E2E_PIRONEA"

for ((run = 1; run <= RUNS; run++)); do
    e2e_log "run $run of $RUNS"
    prepare_program_folder
    result startup "$run" "$(startup_ms program "$E2E_PROGRAM")" \
        "$(startup_ms baseline "$BENCH_TRAY_BASELINE")"
    prepare_program_folder
    measure_idle_and_memory "$run"
    result check-cycle-baseline "$run" - "$("$BENCH_FETCH_BASELINE" "$CHECK_URL" 50)"
    result record-baseline "$run" - "$("$BENCH_RECORD_BASELINE" "$E2E_WORK/full-history.txt" \
        "$E2E_WORK/full-history.txt.utf8" "$E2E_PROGRAM_DIR/record-baseline.txt" 50)"
done
e2e_done
