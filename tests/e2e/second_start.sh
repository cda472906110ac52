#!/bin/bash
# The real program started again while it runs: from its own folder (a second start, also by
# another path to the folder), which brings the first copy's window into sight and ends with
# status 0, leaving the log to the first copy, or, while the first copy cannot answer, says so
# and ends with a failure; and from another folder, a program of its own that runs beside it.
# Takes about a minute.
# shellcheck disable=SC2317 # checks called through e2e_check
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"
e2e_enter_namespace "$@"

GLOBAL=203.0.113.7
LOCAL=$E2E_LOCAL_ADDRESS

[[ -x ${E2E_PIRONEA:-} ]] || e2e_fail "E2E_PIRONEA names no program"
e2e_start_check_server "$GLOBAL"
e2e_start_desktop

e2e_install_program "$E2E_PIRONEA"
FIRST_DIR=$E2E_PROGRAM_DIR
printf '[FRAME]\r\nFIRSTHIDEWINDOW=1\r\n' >"$FIRST_DIR/appini.ini"
e2e_launch_program
FIRST_PID=$E2E_PROGRAM_PID

first_alive() { kill -0 "$FIRST_PID" 2>/dev/null; }
window_shown() { e2e_window_mapped "$WINDOW" && e2e_not e2e_window_out_of_sight "$WINDOW"; }
programs_running() { pgrep -c -x pironea; }

# second_start PROGRAM: runs the program's file as a user would, in the foreground; its exit
# status, or 124 when it is still running after 30 s.
second_start() {
    (cd "$(dirname "$1")" && timeout 30 "$1" >>"$E2E_WORK/logs/second-start.out" 2>&1)
}

e2e_wait_tray_icon "$FIRST_PID"
e2e_wait_until 60 "the first copy records its first check" e2e_has_log_lines 1
e2e_check "byte for byte" e2e_log_line_is 1 "$GLOBAL" "$LOCAL"
e2e_check "it started out of sight" test -z "$(e2e_shown_windows "$FIRST_PID")"
cp "$(e2e_log_file)" "$E2E_WORK/log-before"

second_start "$FIRST_DIR/pironea"
e2e_check "a second start from the folder ends with status 0" test $? -eq 0
e2e_wait_window "$E2E_CAPTION" "$FIRST_PID" 30
WINDOW=$E2E_WINDOW
e2e_wait_until 30 "it brings the first copy's window into sight" window_shown
e2e_screenshot "window-after-second-start"
e2e_check "the first copy lives on" first_alive
e2e_check "only the first copy runs" test "$(programs_running)" -eq 1

ln -s "$FIRST_DIR" "$E2E_WORK/link-to-first"
second_start "$E2E_WORK/link-to-first/pironea"
e2e_check "a start by another path to the folder ends with status 0 too" test $? -eq 0
e2e_check "the window shown stays in sight" window_shown
e2e_check "the log is the first copy's alone, as it was" cmp -s "$(e2e_log_file)" "$E2E_WORK/log-before"

# A first copy that cannot answer (stopped here): the second start says so in a message box and
# ends with a failure, after a few seconds, not never.
kill -STOP "$FIRST_PID"
(cd "$FIRST_DIR" && exec timeout 60 ./pironea >>"$E2E_WORK/logs/second-start.out" 2>&1) &
SILENT_START=$!
e2e_wait_window pironea "" 30
e2e_screenshot "message-of-a-start-not-answered"
e2e_key "$E2E_WINDOW" Return
wait "$SILENT_START"
SILENT_STATUS=$?
e2e_check "a start that the first copy does not answer ends with a failure" \
    test "$SILENT_STATUS" -ne 0 -a "$SILENT_STATUS" -ne 124
kill -CONT "$FIRST_PID"
e2e_check "the first copy lives on after it" first_alive
e2e_check "the log is still the first copy's alone" cmp -s "$(e2e_log_file)" "$E2E_WORK/log-before"

e2e_install_program "$E2E_PIRONEA"
e2e_launch_program
e2e_wait_tray_icon "$E2E_PROGRAM_PID"
e2e_wait_until 60 "a copy from another folder runs and records its own first check" \
    e2e_has_log_lines 1
e2e_check "beside the first copy" first_alive
e2e_check "two copies run" test "$(programs_running)" -eq 2

e2e_done
