#!/bin/bash
# Where the program's start-up time goes: milliseconds from exec (a marker written to the trace
# as it starts) to the entry and return of each stage of its start (uprobes), to its first and
# last paints brought to the screen (Qt's backing store flushed), and the same for
# bench_tray_baseline's paints. STARTS starts each, then one more with the page cache dropped.
# Prints a table of the medians; runs in the end-to-end harness's private namespace.
#
#     E2E_CHECK_SERVER=... E2E_PIRONEA=... BENCH_TRAY_BASELINE=... bash bench/startup_stages.sh
#
# scripts/bench.sh runs it after the desktop figures: it explains the start-up rows.
# shellcheck disable=SC2317 # functions called through the harness's waits
source "$(dirname "$0")/../tests/e2e/harness.sh"
source "$(dirname "$0")/history.sh"
source "$(dirname "$0")/uprobes.sh"
e2e_enter_namespace "$@"

STARTS=${BENCH_STARTS:-5}
TRACING=/sys/kernel/tracing
PROBES=pironea_stages
TRACE=$TRACING/instances/$PROBES
STAGES=("main" "CVelmApp::InitInstance()" "DialogWindow::Create(unsigned int, bool, DialogEvents)"
    "CChildDlg::OnInitDialog()" "CChildDlg::AddTrayIcon()"
    "CChangeHistory::LoadHistory(CString&)" "DialogUnits::ForFont(QFont const&)")
ADDED=()

add_probe() {
    echo "$1" >>"$TRACING/uprobe_events" || e2e_fail "adding the uprobe $1"
    ADDED+=("${1#*:}")
}

remove_probes() {
    [[ -d $TRACE ]] && echo 0 >"$TRACE/events/$PROBES/enable" && rmdir "$TRACE"
    local event
    for event in "${ADDED[@]}"; do
        echo "-:${event%% *}" >>"$TRACING/uprobe_events"
    done
    ADDED=()
}

add_probes() {
    [[ -d $TRACING/events ]] || mount -t tracefs tracefs "$TRACING" || e2e_fail "tracefs"
    local stage offset i=0 qt_gui
    for stage in "${STAGES[@]}"; do
        offset=$(function_offset "$E2E_PROGRAM" "$stage")
        add_probe "p:$PROBES/in$i $E2E_PROGRAM:$offset"
        add_probe "r:$PROBES/out$i $E2E_PROGRAM:$offset"
        i=$((i + 1))
    done
    qt_gui=$(ldd "$E2E_PROGRAM" | awk '$1 ~ /^libQt6Gui\.so/ {print $3}')
    offset=$(function_offset "$qt_gui" "QBackingStore::flush(QRegion const&, QWindow*, QPoint const&)")
    add_probe "r:$PROBES/flushed $qt_gui:$offset"
    add_probe "p:$PROBES/main $BENCH_TRAY_BASELINE:$(function_offset "$BENCH_TRAY_BASELINE" main)"
    mkdir -p "$TRACE"
    echo 1 >"$TRACE/events/$PROBES/enable"
}

# one_start NAME COMMAND EXECUTABLE: "EVENT MILLISECONDS" for each event of one start, the
# first time each stage is entered and left, the first and last paint.
one_start() {
    : >"$TRACE/trace"
    echo exec >"$TRACE/trace_marker"
    e2e_spawn "$1" bash -c 'cd "$1" && exec "$2"' start "$E2E_PROGRAM_DIR" "$3"
    sleep 2.5
    e2e_stop "$1"
    awk -v command="$2" '
        / tracing_mark_write: exec/ {for (f = 1; f <= NF; f++) if ($f ~ /^[0-9.]+:$/) exec = $f + 0}
        $1 ~ "^" command "-" && exec {
            for (f = 1; f <= NF; f++) if ($f ~ /^[0-9.]+:$/) {t = $f + 0; event = $(f + 1)}
            sub(/:$/, "", event)
            ms = (t - exec) * 1000
            # The paints of the start: the first and each next within 200 ms (a caret blinks).
            if (event == "flushed") {
                if (!first) first = last = ms
                else if (!over && ms - last <= 200) last = ms
                else over = 1
                next
            }
            if (!(event in seen)) {seen[event] = 1; printf "%s %.1f\n", event, ms}
        }
        END {printf "first-paint %.1f\nlast-paint %.1f\n", first, last}' "$TRACE/trace"
}

# The median of each event's times over the starts in FILE.
medians() {
    sort -k1,1 -k2,2n "$1" | awk '
        {v[$1, ++n[$1]] = $2}
        END {for (e in n) {c = n[e]; m = c % 2 ? v[e, (c + 1) / 2] : (v[e, c / 2] + v[e, c / 2 + 1]) / 2; print e, m}}'
}

stage_name() {
    local event=$1 index
    case $event in
    first-paint) echo "first paint on the screen" ;;
    last-paint) echo "last paint of the start" ;;
    main) echo "main entered" ;;
    *)
        index=${event#in}
        index=${index#out}
        echo "${STAGES[index]} $([[ $event == in* ]] && echo entered || echo returned)"
        ;;
    esac
}

report() {
    local event ms
    while read -r event ms; do
        printf '| %s | %s | %s |\n' "$(stage_name "$event")" "$ms" "$(awk -v e="$event" '$1 == e {print $2}' "$2")"
    done < <(sort -k2,2n "$1")
}

[[ -x ${E2E_PIRONEA:-} && -x ${BENCH_TRAY_BASELINE:-} ]] || e2e_fail "E2E_PIRONEA, BENCH_TRAY_BASELINE"
e2e_start_check_server 203.0.113.7
e2e_start_desktop
install_program_under "${BENCH_PROGRAM_DIR:-$E2E_WORK}" pironea-stages
write_full_history "$E2E_WORK/full-history.txt"
add_probes
e2e_at_exit remove_probes

for ((i = 0; i < STARTS; i++)); do
    prepare_program_folder "$E2E_PROGRAM_DIR" "$E2E_WORK/full-history.txt"
    one_start program pironea "$E2E_PROGRAM" >>"$E2E_WORK/program-warm"
    one_start tray bench_tray_base "$BENCH_TRAY_BASELINE" >>"$E2E_WORK/tray-warm"
done
prepare_program_folder "$E2E_PROGRAM_DIR" "$E2E_WORK/full-history.txt"
sync && echo 3 >/proc/sys/vm/drop_caches
one_start program pironea "$E2E_PROGRAM" >"$E2E_WORK/program-cold"
sync && echo 3 >/proc/sys/vm/drop_caches
one_start tray bench_tray_base "$BENCH_TRAY_BASELINE" >"$E2E_WORK/tray-cold"

echo "From exec, ms: medians of $STARTS starts; then one start with the page cache dropped."
echo "The tray baseline paints only its tray icon."
echo
echo "| Stage | Warm | Page cache dropped |"
echo "|---|---|---|"
report <(medians "$E2E_WORK/program-warm") "$E2E_WORK/program-cold"
medians "$E2E_WORK/tray-warm" | sed 's/^/tray-/' >"$E2E_WORK/tray-warm-medians"
while read -r event ms; do
    printf '| bench_tray_baseline: %s | %s | %s |\n' "$(stage_name "${event#tray-}")" "$ms" \
        "$(awk -v e="${event#tray-}" '$1 == e {print $2}' "$E2E_WORK/tray-cold")"
done < <(sort -k2,2n "$E2E_WORK/tray-warm-medians")
e2e_done
