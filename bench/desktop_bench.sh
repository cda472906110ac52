#!/bin/bash
# The figures that need a desktop: start-up, idle cost and memory of the real program next to
# bench_tray_baseline (a tray program that does nothing) and bench_work_baseline (one that does
# the same work in the simplest way), and the baselines of the check cycle and of recording a
# change.
# Runs inside the end-to-end harness's private namespace (Xvfb, openbox, trayer, the check
# server on 127.0.0.1:80 for the check hosts), so the program never reaches a public host.
# Appends to BENCH_RESULTS an "info" line that says where it was measured, then one line per
# sample: "SERIES RUN VALUE" (bench/table.awk makes the table).
#
# The program's check cycle and its recording of a change are timed inside the real process by
# uprobes (tracefs): from the tick of its check timer to the return of its WM_CHECKDONE
# handler, and that handler's own time when it records a change at a full history, with its
# parts: the history control's updates, the save, the tray icon's update. The clock stops at
# the handler's return, before the window is laid out and painted; the record baseline's stops
# at the same point. The flushes each side asks for are counted by the kernel's fsync
# tracepoint.
# Every baseline that times work pauses before each timed piece, in the same stretch as the
# program's ticks, so that both meet caches equally cold.
#
# Environment: E2E_CHECK_SERVER, E2E_PIRONEA, BENCH_TRAY_BASELINE, BENCH_WORK_BASELINE,
# BENCH_FETCH_BASELINE, BENCH_RECORD_BASELINE, BENCH_RESULTS (absolute), BENCH_PROGRAM_DIR (a
# folder on the disk to put the program's folder in), BENCH_RUNS (default 3),
# BENCH_IDLE_SECONDS (default 310: ten ticks without a change), BENCH_RECORDS (changes recorded
# on the disk a run, default 10; half as many again on each reference route).
# shellcheck disable=SC2317 # functions called through the harness's waits
source "$(dirname "$0")/../tests/e2e/harness.sh"
source "$(dirname "$0")/history.sh"
source "$(dirname "$0")/uprobes.sh"
e2e_enter_namespace "$@"

RUNS=${BENCH_RUNS:-3}
IDLE_SECONDS=${BENCH_IDLE_SECONDS:-310}
RECORDS=${BENCH_RECORDS:-10}
TICK_MS=30000
# As many fetch baseline cycles, a tick apart, as end within the idle stretch.
BASELINE_CYCLES=$(((IDLE_SECONDS - 5) * 1000 / TICK_MS > 0 ? (IDLE_SECONDS - 5) * 1000 / TICK_MS : 1))
RECORD_BASELINE_CYCLES=$((IDLE_SECONDS / 2 > 3 ? IDLE_SECONDS / 2 - 3 : 1))
STARTS=3
CHECK_URL=http://checkip.dyndns.com/cgi-bin/check_ip.cgi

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
FSYNC_EVENT=events/syscalls/sys_enter_fsync

# The events traced: a check timer's tick; the worker starting the check and its last post (the
# report); the report's handler, and inside it the control's updates, the durable save and the
# tray icon's update (its balloon); and the end of each window's paint brought to the screen
# (Qt's backing store flushed), in every Qt program.
PROBE_EVENTS=(tick tickpart work post report handled control controlled save saved tray trayed
    flushed)

add_probes() {
    [[ -d $TRACING/events ]] || mount -t tracefs tracefs "$TRACING" || e2e_fail "tracefs"
    remove_probes
    local tick tick_part work post done update save tray
    tick=$(function_offset "$E2E_PROGRAM" "CChildDlg::OnTimer(unsigned long)")
    # The compiler may split the handler and call its body's part directly.
    tick_part=$(function_offset "$E2E_PROGRAM" "CChildDlg::OnTimer(unsigned long) [clone .part.0]" optional)
    work=$(function_offset "$E2E_PROGRAM" "CGetIPAddressThread::DoCheck()")
    post=$(function_offset "$E2E_PROGRAM" "PostMessage(HWND__*, unsigned int, unsigned long, long)")
    done=$(function_offset "$E2E_PROGRAM" "CChildDlg::OnCheckDone()")
    update=$(function_offset "$E2E_PROGRAM" "CWnd::UpdateData(int)")
    save=$(function_offset "$E2E_PROGRAM" "CChangeHistory::SaveHistory(CString const&)")
    tray=$(function_offset "$E2E_PROGRAM" "CChildDlg::UpdateTrayInfo(CString const&, CString const&)")
    local qt_gui flush
    qt_gui=$(ldd "$E2E_PROGRAM" | awk '$1 ~ /^libQt6Gui\.so/ {print $3}')
    flush=$(function_offset "$qt_gui" "QBackingStore::flush(QRegion const&, QWindow*, QPoint const&)")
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
        echo "r:$PROBES/flushed $qt_gui:$flush"
    } >>"$TRACING/uprobe_events" || e2e_fail "adding uprobes"
    mkdir -p "$TRACE"
    # Room for a record phase's events, the machine's other flushes filtered out.
    echo 4096 >"$TRACE/buffer_size_kb"
    echo 1 >"$TRACE/events/$PROBES/enable"
    echo 'comm ~ "pironea*" || comm ~ "bench_record*"' >"$TRACE/$FSYNC_EVENT/filter"
    echo 1 >"$TRACE/$FSYNC_EVENT/enable"
}

remove_probes() {
    [[ -d $TRACE ]] && echo 0 >"$TRACE/events/$PROBES/enable" &&
        echo 0 >"$TRACE/$FSYNC_EVENT/enable" && rmdir "$TRACE"
    local event
    for event in "${PROBE_EVENTS[@]}"; do
        grep -q "^[pr]:$PROBES/$event " "$TRACING/uprobe_events" 2>/dev/null &&
            echo "-:$PROBES/$event" >>"$TRACING/uprobe_events"
    done
    return 0
}

# The trace of the probes so far, then empty: "EVENT SECONDS" a line; "fsync
# SECONDS COMMAND" for each flush to the disk, "flushed SECONDS COMMAND" for each paint brought
# to the screen, "mark SECONDS TEXT" for each line written to the trace's marker.
take_trace() {
    local events
    events=$(IFS='|' && echo "${PROBE_EVENTS[*]}")
    sed -En -e 's/^ *([^ ]+)-[0-9]+ +\[[0-9]+\] +[^ ]+ +([0-9]+\.[0-9]+): sys_fsync\(.*/fsync \2 \1/p' \
        -e 's/^ *([^ ]+)-[0-9]+ +\[[0-9]+\] +[^ ]+ +([0-9]+\.[0-9]+): flushed: .*/flushed \2 \1/p' \
        -e 's/.* ([0-9]+\.[0-9]+): tracing_mark_write: (.*)/mark \1 \2/p' \
        -e "s/.* ([0-9]+\.[0-9]+): ($events): \([^)]*\)(.*)/\2 \1\3/p" \
        "$TRACE/trace"
    : >"$TRACE/trace"
}

# From a trace, in microseconds: each cycle from a tick to its handled report without a change
# ("cycle"), and the part of it spent handing the check to the worker and the report back
# ("hops"); each handling that recorded a change, which it saved ("record"), and in it the
# control's updates ("record-control"), the save ("record-save"), the tray icon's update
# ("record-tray"), the rest ("record-rest") and the flushes the program asked for ("fsyncs");
# at the end the record baseline's flushes ("baseline-fsyncs").
cycle_times() {
    awk 'function us(seconds) { return int(seconds * 1e6) }
         $1 == "tick" || $1 == "tickpart" {tick = $2; work = post = 0}
         $1 == "work" && tick {work = $2}
         $1 == "post" && work {post = $2}
         $1 == "report" {report = $2; control = save = tray = fsyncs = recorded = 0}
         $1 == "control" {control_start = $2}
         $1 == "controlled" && control_start {control += $2 - control_start; control_start = 0}
         $1 == "save" {save_start = $2}
         $1 == "saved" && save_start {save += $2 - save_start; save_start = 0; recorded = 1}
         $1 == "tray" {tray_start = $2}
         $1 == "trayed" && tray_start {tray += $2 - tray_start; tray_start = 0}
         $1 == "fsync" && $3 ~ /^pironea/ && report {fsyncs++}
         $1 == "fsync" && $3 ~ /^bench_record/ {baseline_fsyncs++}
         $1 == "handled" && !recorded && tick {
             printf "cycle %d\n", us($2 - tick)
             if (work && post) printf "hops %d\n", us(work - tick + report - post)
             tick = report = 0
         }
         $1 == "handled" && recorded && report {
             printf "record %d\nrecord-control %d\nrecord-save %d\n", us($2 - report), us(control), us(save)
             printf "record-tray %d\nrecord-rest %d\n", us(tray), us($2 - report - control - save - tray)
             printf "fsyncs %d\n", fsyncs
             tick = report = 0
         }
         END {printf "baseline-fsyncs %d\n", baseline_fsyncs}'
}

# Whether the trace so far holds a handling that saved, up to its return.
handled_a_record() {
    awk '/ saved: / {saved = 1} saved && / handled: / {found = 1; exit} END {exit !found}' \
        "$TRACE/trace"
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

# perf_count NAME EVENT: perf's count of the event over the stretch; a count perf could not
# take ("<not counted>") is no figure.
perf_count() { awk -F, -v event="$2" '$3 == event {print $1}' "$E2E_WORK/idle-$1"; }

wake_ups() { perf_count "$1" sched:sched_switch; }

# CPU microseconds of the stretch; perf gives task-clock in milliseconds with a fraction.
cpu_us() {
    perf_count "$1" task-clock | awk '/^[0-9.]+$/ {printf "%d\n", $1 * 1000}'
}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# sample SERIES VALUE...: samples of a series in this run into the results; a value that is
# not a number means the figure was not measured, which stops the bench.
sample() {
    local series=$1 value
    shift
    (($# > 0)) || e2e_fail "run $run: $series was not measured"
    for value in "$@"; do
        [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]] || e2e_fail "run $run: $series measured as '$value'"
        echo "$series $run $value" >>"$BENCH_RESULTS"
    done
}

# The values of KIND in a file of "KIND VALUE" lines.
values_of() { awk -v kind="$1" '$1 == kind {print $2}' "$2"; }

work_cycles() { grep -c '^cycle$' "$E2E_WORK/logs/work.out"; }

# The program and both baselines side by side, settled after their first check, then the same
# idle stretch for all three, in which the ticks find no change. The program and the same-work
# baseline start together and tick together.
measure_side_by_side() {
    local tray work
    take_trace >/dev/null
    start program "$E2E_PROGRAM"
    PROGRAM_PID=$STARTED_PID
    start work "$BENCH_WORK_BASELINE" "$CHECK_URL" "$E2E_WORK/full-history.txt.utf8"
    work=$STARTED_PID
    start tray "$BENCH_TRAY_BASELINE"
    tray=$STARTED_PID
    e2e_wait_tray_icon "$PROGRAM_PID" 60
    e2e_wait_tray_icon "$work" 60
    e2e_wait_tray_icon "$tray" 60
    e2e_wait_window "$CAPTION" "$PROGRAM_PID" 60
    e2e_wait_until 60 "the program's first check" grep -q ' handled: ' "$TRACE/trace"
    e2e_wait_until 60 "the same-work baseline's first check" grep -q '^cycle$' \
        "$E2E_WORK/logs/work.out"
    sleep 5
    sample program.rss "$(rss_kib "$PROGRAM_PID")"
    sample baseline.work-rss "$(rss_kib "$work")"
    sample baseline.tray-rss "$(rss_kib "$tray")"
    take_trace >/dev/null

    local fetch_baseline record_baseline work_before
    work_before=$(work_cycles)
    count_idle program "$PROGRAM_PID"
    count_idle work "$work"
    count_idle tray "$tray"
    # The fetch baseline's cycles follow the program's own pause between ticks, in the same
    # stretch, so that they meet caches as cold as its ticks do: after 2 s of sleep its cycle
    # took a third less time than after 30 s. The record baseline's records, its three kinds in
    # turns, follow 2 s pauses, so that each kind has many: that can only favour the baseline.
    "$BENCH_FETCH_BASELINE" "$CHECK_URL" "$BASELINE_CYCLES" "$TICK_MS" >"$E2E_WORK/fetch-baseline" &
    fetch_baseline=$!
    # The record baseline on a display of its own, with a tray of its own for its balloons:
    # on the program's, each of its redraws woke every program there.
    sleep 1
    DISPLAY=$RECORD_DISPLAY "$BENCH_RECORD_BASELINE" "$E2E_WORK/full-history.txt" \
        "$E2E_WORK/full-history.txt.utf8" "$BASELINE_DISK_DIR/record-baseline.txt" \
        "$E2E_WORK/record-baseline.txt" "$RECORD_BASELINE_CYCLES" 2000 >"$E2E_WORK/record-baseline" &
    record_baseline=$!
    sleep "$IDLE_SECONDS"
    sleep 1 # perf writes its counts
    wait "$fetch_baseline" || e2e_fail "the fetch baseline failed"
    wait "$record_baseline" || e2e_fail "the record baseline failed"
    take_trace | cycle_times >"$E2E_WORK/idle-times"
    local ticks work_ticks
    ticks=$(grep -c '^cycle ' "$E2E_WORK/idle-times")
    work_ticks=$(($(work_cycles) - work_before))
    ((ticks == work_ticks)) ||
        e2e_log "run $run: the program checked $ticks times, the same-work baseline $work_ticks"
    sample program.idle-ticks "$ticks"
    sample program.idle-cpu "$(cpu_us program)"
    sample baseline.work-idle-cpu "$(cpu_us work)"
    sample baseline.tray-idle-cpu "$(cpu_us tray)"
    sample program.idle-wakeups "$(wake_ups program)"
    sample baseline.work-idle-wakeups "$(wake_ups work)"
    sample baseline.tray-idle-wakeups "$(wake_ups tray)"
    e2e_stop tray
    e2e_stop work
}

# The check cycles of the idle stretch beside the fetch baseline's, and the record baseline's
# records of the same stretch with the flushes it asked for.
idle_figures() {
    local times=$E2E_WORK/idle-times records=$E2E_WORK/record-baseline durable
    # shellcheck disable=SC2046 # one sample a word
    sample program.check-cycle $(values_of cycle "$times")
    # shellcheck disable=SC2046
    sample program.check-hops $(values_of hops "$times")
    # shellcheck disable=SC2046
    sample baseline.fetch-cycle $(cat "$E2E_WORK/fetch-baseline")
    # shellcheck disable=SC2046
    {
        sample baseline.record-durable $(values_of durable "$records")
        sample baseline.record-bare $(values_of bare "$records")
        sample baseline.record-durable-tmpfs $(values_of durable-tmpfs "$records")
        sample baseline.record-write $(awk '$1 == "durable" {print $3}' "$records")
        sample baseline.record-control $(awk '$1 == "durable" {print $4}' "$records")
        sample baseline.record-tray $(awk '$1 == "durable" {print $5}' "$records")
    }
    durable=$(grep -c '^durable' "$records")
    sample baseline.fsyncs "$(values_of baseline-fsyncs "$times" |
        awk -v records="$durable" 'records {printf "%.2f\n", $1 / records}')"
}

# The log's routes to the disk, each record on one of them: the disk the program's folder is on
# (a save by rename); the scratch tmpfs bound over the folder, where a flush is free; the log
# with a second name, a hard link, so that the save overwrites it in place with its journal.
ROUTES=(disk inplace disk tmpfs)

enter_route() {
    case $1 in
    inplace) ln "$E2E_PROGRAM_DIR/iplogfile.txt" "$E2E_PROGRAM_DIR/iplogfile-second-name.txt" ;;
    tmpfs)
        mkdir -p "$E2E_WORK/tmpfs-route"
        cp "$E2E_PROGRAM_DIR/iplogfile.txt" "$E2E_PROGRAM_DIR/appini.ini" "$E2E_WORK/tmpfs-route/"
        mount --bind "$E2E_WORK/tmpfs-route" "$E2E_PROGRAM_DIR" || e2e_fail "binding tmpfs"
        ;;
    esac
}

leave_route() {
    case $1 in
    inplace) rm "$E2E_PROGRAM_DIR/iplogfile-second-name.txt" ;;
    tmpfs) umount "$E2E_PROGRAM_DIR" || e2e_fail "unbinding tmpfs" ;;
    esac
}

# RECORDS changes of the global address recorded on the disk, between them half as many on each
# other route, each found by the program's next tick.
measure_records() {
    local i route times=$E2E_WORK/record-times
    for ((i = 0; i < 2 * RECORDS; i++)); do
        route=${ROUTES[i % ${#ROUTES[@]}]}
        enter_route "$route"
        take_trace >/dev/null
        e2e_set_address "198.18.$run.$((i + 1))"
        e2e_wait_until 60 "the program records the change" handled_a_record
        take_trace | cycle_times >"$times"
        leave_route "$route"
        sample "program.record-$route" "$(values_of record "$times")"
        sample "program.fsyncs-$route" "$(values_of fsyncs "$times")"
        if [[ $route == disk ]]; then
            sample program.record-control "$(values_of record-control "$times")"
            sample program.record-save "$(values_of record-save "$times")"
            sample program.record-tray "$(values_of record-tray "$times")"
            sample program.record-rest "$(values_of record-rest "$times")"
        fi
    done
    e2e_set_address 203.0.113.7
}

# startup_figures: start-up of the program and of the tray baseline. Each is started once
# unmeasured, so that both meet the same warm caches, then STARTS times in turns; then each once
# with the page cache dropped, as at the first start after boot. Then the start a user feels,
# of the program and of the same-work baseline, both with their windows and histories.
startup_figures() {
    local i
    startup_ms program "$E2E_PROGRAM" >/dev/null
    startup_ms baseline "$BENCH_TRAY_BASELINE" >/dev/null
    for ((i = 0; i < STARTS; i++)); do
        sample program.startup "$(startup_ms program "$E2E_PROGRAM")"
        sample baseline.tray-startup "$(startup_ms baseline "$BENCH_TRAY_BASELINE")"
    done
    sample program.startup-cold "$(drop_caches && startup_ms program "$E2E_PROGRAM")"
    sample baseline.tray-startup-cold "$(drop_caches && startup_ms baseline "$BENCH_TRAY_BASELINE")"
    sample program.startup-felt "$(felt_startup_ms program pironea "$E2E_PROGRAM")"
    sample baseline.work-startup-felt "$(felt_startup_ms work bench_work_base \
        "$BENCH_WORK_BASELINE" "$CHECK_URL" "$E2E_WORK/full-history.txt.utf8")"
}

drop_caches() { sync && echo 3 >/proc/sys/vm/drop_caches; }

# felt_startup_ms NAME COMMAND EXECUTABLE [ARGUMENTS...]: the start a user feels, with the page
# cache dropped: milliseconds from exec to the last paint of the start brought to the screen
# (the window painted with its history), by COMMAND (the first 15 bytes of its name, as the
# trace gives it). The start's paints are its first and each next within PAINT_GAP of the last:
# a caret blinks at half a second. No check comes before the first tick at 3 s.
SETTLE_SECONDS=2.5
PAINT_GAP=0.2
felt_startup_ms() {
    local name=$1 command=$2
    shift 2
    drop_caches
    take_trace >/dev/null
    echo exec >"$TRACE/trace_marker"
    start "$name" "$@"
    sleep "$SETTLE_SECONDS"
    take_trace | awk -v command="$command" -v settle="$SETTLE_SECONDS" -v gap="$PAINT_GAP" '
        $1 == "mark" && $3 == "exec" {exec = $2}
        $1 == "flushed" && $3 == command && exec && !over {
            if (last && $2 - last > gap) over = 1
            else last = $2
        }
        END {
            if (!exec || !last || !over && last - exec > settle - gap) exit 1
            printf "%d\n", (last - exec) * 1000
        }' || e2e_fail "$name painted nothing, or had not settled after $SETTLE_SECONDS s"
    e2e_stop "$name"
}

# Where: the figures of two tables compare only on the same kind of machine.
describe_machine() {
    echo "info Machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)," \
        "$(nproc) cores; kernel $(uname -r); the program's folder on" \
        "$(findmnt -n -o FSTYPE -T "$E2E_PROGRAM_DIR") ($(findmnt -n -o SOURCE -T "$E2E_PROGRAM_DIR"));" \
        "runs: $RUNS, each $IDLE_SECONDS s idle and $RECORDS records on the disk" >>"$BENCH_RESULTS"
}

CAPTION="ピロネア ver1.6.0.0"
for program in "${E2E_PIRONEA:-}" "${BENCH_TRAY_BASELINE:-}" "${BENCH_WORK_BASELINE:-}" \
    "${BENCH_FETCH_BASELINE:-}" "${BENCH_RECORD_BASELINE:-}"; do
    [[ -x $program ]] || e2e_fail "not a program: $program"
done
[[ -d ${BENCH_PROGRAM_DIR:-} ]] || e2e_fail "BENCH_PROGRAM_DIR is not a folder: ${BENCH_PROGRAM_DIR:-}"

e2e_start_check_server 203.0.113.7
e2e_start_desktop
RECORD_DISPLAY=:91
e2e_spawn record-display Xvfb "$RECORD_DISPLAY" -nolock -screen 0 "${E2E_SCREEN}x24" -nolisten tcp
e2e_wait_until 30 "Xvfb answers on $RECORD_DISPLAY" xdpyinfo -display "$RECORD_DISPLAY"
e2e_spawn record-tray env DISPLAY="$RECORD_DISPLAY" trayer --SetDockType true --expand false
write_full_history "$E2E_WORK/full-history.txt"
program_dir=$(mktemp -d "$BENCH_PROGRAM_DIR/pironea-bench.XXXX")
BASELINE_DISK_DIR=$program_dir/baseline
# The folder goes with the run, a bound tmpfs first.
remove_program_dir() { umount "$program_dir/program" 2>/dev/null; rm -rf "$program_dir"; }
e2e_at_exit remove_program_dir
mkdir "$program_dir/program" "$BASELINE_DISK_DIR"
e2e_install_program "$E2E_PIRONEA" "$program_dir/program"
add_probes
e2e_at_exit remove_probes
describe_machine

for ((run = 1; run <= RUNS; run++)); do
    e2e_log "run $run of $RUNS"
    prepare_program_folder "$E2E_PROGRAM_DIR" "$E2E_WORK/full-history.txt"
    startup_figures
    prepare_program_folder "$E2E_PROGRAM_DIR" "$E2E_WORK/full-history.txt"
    measure_side_by_side
    idle_figures
    measure_records
    e2e_stop program
done
remove_probes
e2e_done
