#!/bin/bash
# The real program against a check server that misbehaves, one row per fault, all in one run
# of the program (ticks come every 30 s, so one program per row would take an hour). Each row
# proves that the program lives on, that the next cycles run, that a failure is recorded only
# at the second failing cycle in a row and with the text of its result code, that a fault
# which still opens the page records nothing, and that every line recorded before stays in
# iplogfile.txt byte for byte. The rows come in two groups, each a run of its own (the
# argument: records or quiet), so that the two can run side by side: about 7 minutes each.
#
# Rows of kind "quiet" stand between failing cycles (a redirect loop): a fault that was itself
# a failure would be the second failure in a row and be recorded.
# shellcheck disable=SC2317 # checks called through e2e_check
E2E_NAME=fault_matrix_${1:-}
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"
e2e_enter_namespace "$@"

FIRST_GLOBAL=203.0.113.7
SECOND_GLOBAL=198.51.100.20
LAST_GLOBAL=203.0.113.99
PARSE_FAILED="取得失敗"
PREFIX_MODE=redirect-loop

# kind mode argument:
#   fail MODE TEXT      two cycles of the fault; the second records TEXT
#   page MODE ADDRESS   one cycle that records ADDRESS
#   quiet MODE          one cycle of the fault between two failing cycles; nothing recorded
# The faults that are recorded, and the pages between them.
RECORDING_ROWS=(
    "fail refuse $E2E_NO_CONNECTION"
    "fail bad-cp932 $PARSE_FAILED"
    "fail unresolvable $E2E_NO_CONNECTION"
    "page huge $SECOND_GLOBAL"
    "fail redirect-loop $E2E_NO_CONNECTION"
    "page page $FIRST_GLOBAL"
)
# The faults that still open the page and record nothing.
QUIET_ROWS=(
    "quiet zeros"
    "quiet status-500"
    "quiet reset"
    "quiet head-only"
    "quiet drip"
    # After the last quiet row's failing cycle: the silent server's is the second in a row.
    "fail silent $E2E_NO_CONNECTION"
    "page page $LAST_GLOBAL"
)
case ${1:-} in
records) ROWS=("${RECORDING_ROWS[@]}") ;;
quiet) ROWS=("${QUIET_ROWS[@]}") ;;
*) e2e_fail "which rows: records or quiet" ;;
esac

# The server's answers from now on; "unresolvable" takes the check hosts out of the hosts file.
use_mode() {
    if [[ $1 == unresolvable ]]; then
        e2e_unmap_check_hosts
    else
        e2e_map_check_hosts
        e2e_set_mode "$1"
    fi
}

requests_in_mode() { cut -f 4 "$E2E_CHECK_REQUESTS" | grep -cx "$1"; }

# wait_cycle_requests MODE COUNT SECONDS: the server has had COUNT requests in MODE, and no
# more come (a redirect loop is a chain of them).
wait_cycle_requests() {
    e2e_wait_until "$3" "the program asks the server in mode $1" e2e__has_mode_requests "$1" "$2"
    local before
    until before=$(e2e_request_count) && sleep 3 && (($(e2e_request_count) == before)); do :; done
}
e2e__has_mode_requests() { (($(requests_in_mode "$1") >= $2)); }

run_fail_row() {
    local before
    before=$(e2e_log_line_time 1)
    use_mode "$1"
    e2e_expect_record "$2" 200
    AFTER_FAILURE=0
    e2e_check "not at the first failing cycle: $(($(e2e_log_line_time 1) - before)) s after the line before" \
        test $(($(e2e_log_line_time 1) - before)) -ge 45
}

run_page_row() {
    e2e_set_address "$2"
    use_mode "$1"
    e2e_expect_record "$2" 200
    AFTER_FAILURE=0
}

AFTER_FAILURE=0 # whether the last cycle was a failing one

failing_cycle() {
    use_mode "$PREFIX_MODE"
    wait_cycle_requests "$PREFIX_MODE" $(($(requests_in_mode "$PREFIX_MODE") + 1)) 150
    AFTER_FAILURE=1
}

run_quiet_row() {
    local lines mode=$1
    lines=$(e2e_log_lines)
    ((AFTER_FAILURE)) || failing_cycle
    use_mode "$mode"
    wait_cycle_requests "$mode" $(($(requests_in_mode "$mode") + 1)) 150
    # The fault's cycle has ended once the next one asks the server.
    failing_cycle
    sleep 1
    e2e_check "$mode: nothing recorded" test "$(e2e_log_lines)" -eq "$lines"
    e2e_check "$mode: the log is unchanged" cmp -s "$(e2e_log_file)" "$(e2e_log_snapshot)"
    e2e_check "$mode: the program lives on" e2e_program_alive
}

e2e_start_check_server "$FIRST_GLOBAL"
e2e_start_desktop
e2e_install_program "${E2E_PIRONEA:-}"
e2e_launch_program

e2e_wait_until 60 "the first tick records the good page" e2e_has_log_lines 1
e2e_check "it records the address" e2e_log_line_is 1 "$FIRST_GLOBAL" "$E2E_LOCAL_ADDRESS"
e2e_note_log

RECORDED=1
for row in "${ROWS[@]}"; do
    read -r kind mode argument <<<"$row"
    e2e_log "--- row: $kind $mode $argument"
    "run_${kind}_row" "$mode" "$argument"
    [[ $kind == quiet ]] || RECORDED=$((RECORDED + 1))
done

e2e_check "the log holds every recorded line" test "$(e2e_log_lines)" -eq "$RECORDED"
e2e_keep_program_files
e2e_done
