#!/bin/bash
# The figures that need a desktop: start-up, idle cost and memory of the real program next to
# bench_tray_baseline (a tray program that does nothing) and bench_work_baseline (one that does
# the same work in the simplest way), and the baselines of the check cycle and of recording a
# change.
# Runs inside the end-to-end harness's private namespace (Xvfb, openbox, trayer, the check
# server on 127.0.0.1:80 for the check hosts), so the program never reaches a public host.
# Appends one line per measurement to BENCH_RESULTS: FIGURE RUN PROGRAM BASELINE [TICKS], and
# "info" lines that say where and when it was measured.
#
# The program's check cycle and its recording of a change are timed inside the real process by
# uprobes (tracefs): from the tick of its check timer to the return of its WM_CHECKDONE
# handler, and that handler's own time when it records a change at a full history, with its
# parts: the history control's updates, the save, the tray icon's update.
# Every baseline that times work pauses before each timed piece, in the same stretch as the
# program's ticks, so that both meet caches equally cold.
#
# Environment: E2E_CHECK_SERVER, E2E_PIRONEA, BENCH_TRAY_BASELINE, BENCH_WORK_BASELINE,
# BENCH_FETCH_BASELINE, BENCH_RECORD_BASELINE, BENCH_RESULTS (absolute), BENCH_RUNS (default 3),
# BENCH_IDLE_SECONDS (default 60), BENCH_PROGRAM_DIR (a folder to put the program's folder in,
# e.g. on the disk it is installed on; default the harness's scratch tmpfs).
# shellcheck disable=SC2317 # functions called through the harness's waits
source "$(dirname "$0")/../tests/e2e/harness.sh"
e2e_enter_namespace "$@"

RUNS=${BENCH_RUNS:-3}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-60}
FETCH_CYCLES=$((IDLE_SECONDS / 2 > 3 ? IDLE_SECONDS / 2 - 3 : 1))
STARTS=3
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

# start NAME EXECUTABLE [ARGUMENTS...]: starts it in the program's folder; sets STARTED_PID.
start() {
    e2e_spawn "$1" bash -c 'cd "$1" && shift && exec "$@"' start "$E2E_PROGRAM_DIR" "${@:2}"
    STARTED_PID=$(e2e_pid "$1")
}

# ---------------------------------------------------------------------------------------------
# Uprobes on the program's check timer and report handler, traced into an instance buffer of
# our own; probe definitions are global, so they are removed on every way out.

TRACING=/sys/kernel/tracing
PROBES=pironea_bench
TRACE=$TRACING/instances/$PROBES

# The file offset of a function of the program, named as in C++ ("Class::Member(types)"),
# for a uprobe; with "optional", nothing when the program has no such function.
function_offset() {
    local address
    address=$(nm -C --defined-only "$E2E_PROGRAM" |
        awk -v name="$1" '{ address = $1; $1 = $2 = ""; sub(/^ +/, "") } $0 == name { print address }')
    [[ -z $address && ${2:-} == optional ]] && return 0
    [[ -n $address ]] || e2e_fail "the program has no function $1"
    readelf -lW "$E2E_PROGRAM" | awk '$1 == "LOAD" && $NF == "0x1000" {print $2, $3, $5}' |
        while read -r offset vaddr size; do
            if (((16#$address) >= vaddr && (16#$address) < vaddr + size)); then
                printf '0x%x\n' $((16#$address - vaddr + offset))
            fi
        done
}

# The events traced: a check timer's tick; the worker starting the check and its last post (the
# report); the report's handler, and inside it the control's updates, the durable save and the
# tray icon's update (its balloon).
PROBE_EVENTS=(tick tickpart work post report handled control controlled save saved tray trayed)

add_probes() {
    [[ -d $TRACING/events ]] || mount -t tracefs tracefs "$TRACING" || e2e_fail "tracefs"
    remove_probes
    local tick tick_part work post done update save tray
    tick=$(function_offset "CChildDlg::OnTimer(unsigned long)")
    # The compiler may split the handler and call its body's part directly.
    tick_part=$(function_offset "CChildDlg::OnTimer(unsigned long) [clone .part.0]" optional)
    work=$(function_offset "CGetIPAddressThread::DoCheck()")
    post=$(function_offset "PostMessage(HWND__*, unsigned int, unsigned long, long)")
    done=$(function_offset "CChildDlg::OnCheckDone()")
    update=$(function_offset "CWnd::UpdateData(int)")
    save=$(function_offset "CChangeHistory::SaveHistory(CString const&)")
    tray=$(function_offset "CChildDlg::UpdateTrayInfo(CString const&, CString const&)")
    {
        echo "p:$PROBES/tick $E2E_PROGRAM:$tick"
        [[ -z $tick_part ]] || echo "p:$PROBES/tickpart $E2E_PROGRAM:$tick_part"
        echo "p:$PROBES/work $E2E_PROGRAM:$work"
        echo "p:$PROBES/post $E2E_PROGRAM:$post"
        echo "p:$PROBES/report $E2E_PROGRAM:$done"
        echo "r:$PROBES/handled $E2E_PROGRAM:$done"
        echo "p:$PROBES/control $E2E_PROGRAM:$update"
        echo "r:$PROBES/controlled $E2E_PROGRAM:$update"
        echo "p:$PROBES/save $E2E_PROGRAM:$save"
        echo "r:$PROBES/saved $E2E_PROGRAM:$save"
        echo "p:$PROBES/tray $E2E_PROGRAM:$tray"
        echo "r:$PROBES/trayed $E2E_PROGRAM:$tray"
    } >>"$TRACING/uprobe_events" || e2e_fail "adding uprobes"
    mkdir -p "$TRACE"
    echo 1 >"$TRACE/events/$PROBES/enable"
}

remove_probes() {
    [[ -d $TRACE ]] && echo 0 >"$TRACE/events/$PROBES/enable" && rmdir "$TRACE"
    local event
    for event in "${PROBE_EVENTS[@]}"; do
        grep -q "^[pr]:$PROBES/$event " "$TRACING/uprobe_events" 2>/dev/null &&
            echo "-:$PROBES/$event" >>"$TRACING/uprobe_events"
    done
    return 0
}

# The trace of the probes so far, then empty: "EVENT SECONDS" a line.
take_trace() {
    local events
    events=$(IFS='|' && echo "${PROBE_EVENTS[*]}")
    sed -En "s/.* ([0-9]+\.[0-9]+): ($events): \([^)]*\)(.*)/\2 \1\3/p" "$TRACE/trace"
    : >"$TRACE/trace"
}

# From a trace, in microseconds: each cycle from a tick to its handled report without a change
# ("cycle"), and the part of it spent handing the check to the worker and the report back
# ("hops"); each handling that recorded a change, which it saved ("record"), and in it the control's updates
# ("record-control"), the save ("record-save"), the tray icon's update ("record-tray") and the
# rest ("record-rest").
cycle_times() {
    awk 'function us(seconds) { return int(seconds * 1e6) }
         $1 == "tick" || $1 == "tickpart" {tick = $2; work = post = 0}
         $1 == "work" && tick {work = $2}
         $1 == "post" && work {post = $2}
         $1 == "report" {report = $2; control = save = tray = recorded = 0}
         $1 == "control" {control_start = $2}
         $1 == "controlled" && control_start {control += $2 - control_start; control_start = 0}
         $1 == "save" {save_start = $2}
         $1 == "saved" && save_start {save += $2 - save_start; save_start = 0; recorded = 1}
         $1 == "tray" {tray_start = $2}
         $1 == "trayed" && tray_start {tray += $2 - tray_start; tray_start = 0}
         $1 == "handled" && !recorded && tick {
             printf "cycle %d\n", us($2 - tick)
             if (work && post) printf "hops %d\n", us(work - tick + report - post)
             tick = 0
         }
         $1 == "handled" && recorded && report {
             printf "record %d\nrecord-control %d\nrecord-save %d\n", us($2 - report), us(control), us(save)
             printf "record-tray %d\nrecord-rest %d\n", us(tray), us($2 - report - control - save - tray)
             tick = 0
         }'
}

# The median of numbers, one a line.
median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }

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
    e2e_wait_until 30 "the tray is empty again" e2e_not e2e_has_tray_icon "$STARTED_PID"
    [[ -n $first_us ]] || e2e_fail "no window was mapped into the panel"
    echo $(((first_us - start_us) / 1000))
}

# count_idle NAME PID: counts the wake-ups and the CPU time of all the threads of a process
# over the idle stretch, those that end in it included (the threads' own counts in /proc go
# with them), into idle-NAME; runs in the background. A wake-up is a switch away from a thread
# that goes to sleep (or ends), so it is woken once per count; a thread preempted while it
# runs (state R+, 0x100) is not woken, and counting it would measure the machine's load. CPU
# is task-clock: clock ticks of 10 ms would round a check cycle to nothing.
count_idle() {
    perf stat -x, -o "$E2E_WORK/idle-$1" -e task-clock \
        -e sched:sched_switch --filter 'prev_state != 0 && prev_state < 256' -p "$2" -- \
        sleep "$IDLE_SECONDS" &
}

wake_ups() { awk -F, '$3 == "sched:sched_switch" {print $1 ~ /^[0-9]+$/ ? $1 : 0}' "$E2E_WORK/idle-$1"; }

# CPU microseconds of the stretch; perf gives task-clock in milliseconds with a fraction.
cpu_us() { awk -F, '$3 == "task-clock" {printf "%d\n", $1 ~ /^[0-9.]+$/ ? $1 * 1000 : 0}' "$E2E_WORK/idle-$1"; }

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# The check cycles the program completed since the trace was last taken.
program_cycles() { grep -c ' handled: ' "$TRACE/trace"; }

work_cycles() { grep -c '^cycle$' "$E2E_WORK/logs/work.out"; }

# The program and both baselines side by side, settled after their first check, then the same
# idle stretch for all three, in which the ticks find no change; then one change of the global
# address. The program and the same-work baseline start together and tick together.
measure_side_by_side() {
    local run=$1 program tray work
    take_trace >/dev/null
    start program "$E2E_PROGRAM"
    program=$STARTED_PID
    start work "$BENCH_WORK_BASELINE" "$CHECK_URL" "$E2E_WORK/full-history.txt.utf8"
    work=$STARTED_PID
    start tray "$BENCH_TRAY_BASELINE"
    tray=$STARTED_PID
    e2e_wait_tray_icon "$program" 60
    e2e_wait_tray_icon "$work" 60
    e2e_wait_tray_icon "$tray" 60
    e2e_wait_window "$CAPTION" "$program" 60
    e2e_wait_until 60 "the program's first check" grep -q ' handled: ' "$TRACE/trace"
    e2e_wait_until 60 "the same-work baseline's first check" grep -q '^cycle$' \
        "$E2E_WORK/logs/work.out"
    sleep 5
    result memory-work "$run" "$(rss_kib "$program")" "$(rss_kib "$work")"
    result memory "$run" "$(rss_kib "$program")" "$(rss_kib "$tray")"
    take_trace >/dev/null

    local fetch_baseline record_baseline work_before
    work_before=$(work_cycles)
    count_idle program "$program"
    count_idle work "$work"
    count_idle tray "$tray"
    # The fetch baseline's cycles follow pauses too, in the same stretch, so that they meet
    # caches as cold as the program's ticks do; a cycle after 2 s of sleep costs what one after
    # 30 s does, and many of them give a steady median.
    "$BENCH_FETCH_BASELINE" "$CHECK_URL" "$FETCH_CYCLES" 2000 >"$E2E_WORK/fetch-baseline" &
    fetch_baseline=$!
    # So do the record baseline's, between the fetch baseline's, on a display of its own: on the
    # program's, each of its redraws woke every program there.
    sleep 1
    DISPLAY=$RECORD_DISPLAY "$BENCH_RECORD_BASELINE" "$E2E_WORK/full-history.txt" "$E2E_WORK/full-history.txt.utf8" \
        "$E2E_PROGRAM_DIR/record-baseline.txt" "$FETCH_CYCLES" 2000 >"$E2E_WORK/record-baseline" &
    record_baseline=$!
    sleep "$IDLE_SECONDS"
    sleep 1 # perf writes its counts
    local ticks work_ticks
    ticks=$(program_cycles) work_ticks=$(($(work_cycles) - work_before))
    ((ticks == work_ticks)) ||
        e2e_log "run $run: the program checked $ticks times, the same-work baseline $work_ticks"
    result idle-cpu-work "$run" "$(cpu_us program)" "$(cpu_us work)" "$ticks"
    result idle-cpu "$run" "$(cpu_us program)" "$(cpu_us tray)" "$ticks"
    result idle-wakeups-work "$run" "$(wake_ups program)" "$(wake_ups work)" "$ticks"
    result idle-wakeups "$run" "$(wake_ups program)" "$(wake_ups tray)" "$ticks"

    e2e_set_address "198.51.100.$run"
    e2e_wait_until 60 "the program records the new address" grep -q ' saved: ' "$TRACE/trace"
    take_trace | cycle_times >"$E2E_WORK/cycle-times"
    wait "$fetch_baseline" || e2e_fail "the fetch baseline failed"
    wait "$record_baseline" || e2e_fail "the record baseline failed"
    e2e_stop tray
    e2e_stop work
    e2e_stop program
    e2e_set_address 203.0.113.7
}

# record_figures RUN: the program's record in the last run and its parts, beside the record
# baseline's: durable and bare, and the durable one's write and control.
record_figures() {
    local durable bare write control
    read -r durable bare write control <"$E2E_WORK/record-baseline"
    result record "$1" "$(program_time record)" "$durable"
    result record-bare "$1" "$(program_time record)" "$bare"
    result record-control "$1" "$(program_time record-control)" "$control"
    result record-save "$1" "$(program_time record-save)" "$write"
    result record-tray "$1" "$(program_time record-tray)" -
    result record-rest "$1" "$(program_time record-rest)" -
}

# startup_figures RUN: start-up of the program and of the tray baseline. Each is started once
# unmeasured, so that both meet the same warm caches, then STARTS times in turns; the medians
# go in. Then each once with the page cache dropped, as at the first start after boot.
startup_figures() {
    local i program=() baseline=()
    startup_ms program "$E2E_PROGRAM" >/dev/null
    startup_ms baseline "$BENCH_TRAY_BASELINE" >/dev/null
    for ((i = 0; i < STARTS; i++)); do
        program+=("$(startup_ms program "$E2E_PROGRAM")")
        baseline+=("$(startup_ms baseline "$BENCH_TRAY_BASELINE")")
    done
    result startup "$1" "$(printf '%s\n' "${program[@]}" | median)" \
        "$(printf '%s\n' "${baseline[@]}" | median)"
    result startup-cold "$1" "$(drop_caches && startup_ms program "$E2E_PROGRAM")" \
        "$(drop_caches && startup_ms baseline "$BENCH_TRAY_BASELINE")"
}

drop_caches() { sync && echo 3 >/proc/sys/vm/drop_caches; }

# Where and when: the figures of two tables compare only on the same kind of machine.
describe_machine() {
    result info "Machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
        "$(nproc) cores; kernel $(uname -r); the program's folder on" \
        "$(findmnt -n -o FSTYPE -T "$E2E_PROGRAM_DIR"); $(date -u '+%Y-%m-%d %H:%M UTC')"
}

# program_time KIND: the median of the program's times of that kind in the last run; "-" when
# the run had none (an idle stretch shorter than a tick).
program_time() {
    local time
    time=$(awk -v kind="$1" '$1 == kind {print $2}' "$E2E_WORK/cycle-times" | median)
    echo "${time:--}"
}

CAPTION="ピロネア ver1.6.0.0"
for program in "${E2E_PIRONEA:-}" "${BENCH_TRAY_BASELINE:-}" "${BENCH_WORK_BASELINE:-}" \
    "${BENCH_FETCH_BASELINE:-}" "${BENCH_RECORD_BASELINE:-}"; do
    [[ -x $program ]] || e2e_fail "not a program: $program"
done

e2e_start_check_server 203.0.113.7
e2e_start_desktop
RECORD_DISPLAY=:91
e2e_spawn record-display Xvfb "$RECORD_DISPLAY" -nolock -screen 0 "${E2E_SCREEN}x24" -nolisten tcp
e2e_wait_until 30 "Xvfb answers on $RECORD_DISPLAY" xdpyinfo -display "$RECORD_DISPLAY"
write_full_history "$E2E_WORK/full-history.txt"
program_dir=
# A program folder outside the scratch folder goes with the run.
remove_program_dir() { [[ -z $program_dir ]] || rm -rf "$program_dir"; }
[[ -n ${BENCH_PROGRAM_DIR:-} ]] && program_dir=$(mktemp -d "$BENCH_PROGRAM_DIR/pironea-bench.XXXX")
e2e_install_program "$E2E_PIRONEA" ${program_dir:+"$program_dir"}
add_probes
e2e_at_exit remove_probes
e2e_at_exit remove_program_dir
describe_machine

for ((run = 1; run <= RUNS; run++)); do
    e2e_log "run $run of $RUNS"
    prepare_program_folder
    startup_figures "$run"
    prepare_program_folder
    measure_side_by_side "$run"
    result check-cycle "$run" "$(program_time cycle)" "$(cat "$E2E_WORK/fetch-baseline")"
    result check-hops "$run" "$(program_time hops)" -
    record_figures "$run"
done
remove_probes
e2e_done
