#!/bin/bash
# The real program with files that fail it: a read-only log, another user's log in a folder
# that takes no new file, a full disk at a save, a log of garbage bytes, a log with one 10 MB
# line, a log of 5000 lines, a read-only settings file and a settings "file" that is a
# directory, both written by a click of the check box. Each case starts the program in a
# folder of its own and lets its first check (3 s after start) record a line. For each: the
# program lives on, the outcome is the expected one, and no line recorded before is lost from
# iplogfile.txt; where a file cannot be written, one message at start comes first. Takes about
# two minutes.
# shellcheck disable=SC2317 # checks called through e2e_check
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"
e2e_enter_namespace "$@"

GLOBAL=203.0.113.7
NEXT_GLOBAL=198.51.100.20
LOCAL=$E2E_LOCAL_ADDRESS
OLD_LOG=$E2E_WORK/old-log

settings() { echo "$E2E_PROGRAM_DIR/appini.ini"; }

# log_lines_text FIRST LAST: recorded lines, CP932 with CR LF, newest (highest) first.
log_lines_text() {
    local n
    for ((n = $2; n >= $1; n--)); do
        printf '2026/01/01 %02d:%02d:%02d :グローバル203.0.%d.%d:ローカル%s\r\n' \
            $((n / 3600 % 24)) $((n / 60 % 60)) $((n % 60)) $((n / 250 % 250)) $((n % 250)) "$LOCAL"
    done | iconv -f UTF-8 -t CP932
}

# start_case NAME [FOLDER]: a fresh program folder (or FOLDER, already made) holding the
# program, before its files are laid out.
start_case() {
    e2e_log "--- case: $1"
    [[ -n ${E2E_PROGRAM_DIR:-} ]] && e2e_stop_program
    e2e_install_program "${E2E_PIRONEA:-}" "${2:-}"
}

# launch: starts the program and waits for its first check to have ended. A case then waits
# for the line in the log, or, where the log must not change, for the line in the window,
# which comes after the save.
launch() {
    local requests
    requests=$(e2e_request_count)
    e2e_launch_program
    e2e_wait_requests $((requests + 1)) 60
}

# launch_past_notice: starts the program in a folder whose files it cannot write: one message
# box names the folder before anything else is shown, and once it is answered the program runs
# on and checks.
launch_past_notice() {
    local requests
    requests=$(e2e_request_count)
    e2e_launch_program
    e2e_wait_window pironea "$E2E_PROGRAM_PID"
    e2e_check "no other window is shown before the message is answered" \
        e2e_not e2e__shown_window "$E2E_CAPTION" "$E2E_PROGRAM_PID"
    e2e_key "$E2E_WINDOW" Return
    e2e_wait_requests $((requests + 1)) 60
}

# past_save: the window shows the first check's line, so its save is over.
past_save() {
    find_window
    caught_up "the first check's line is shown: its save is over"
}

# The main window of the running program, once it is shown: WINDOW.
find_window() {
    e2e_wait_window "$E2E_CAPTION" "$E2E_PROGRAM_PID"
    WINDOW=$E2E_WINDOW
}

window_shows_line() {
    [[ $(e2e_control_text "$WINDOW" "${E2E_HISTORY_EDIT[@]}" | head -n 1) == *"グローバル$1:ローカル$2" ]]
}

# caught_up WHAT: the window hands over its history with the first check's line on top, through
# a clipboard emptied first. The copy is asked for after every input sent before, so those
# have been handled by then.
caught_up() {
    xclip -selection clipboard </dev/null
    e2e_wait_until 60 "$1" window_shows_line "$GLOBAL" "$LOCAL"
}

# A click of the check box "起動時にウィンドウを隠す", which writes the settings file.
click_check_box() {
    e2e_click_dialog "$WINDOW" "${E2E_HIDESTART_BOX[@]}"
    caught_up "the click is handled: its write is over"
}

no_temporary_files() { [[ -z $(find "$E2E_PROGRAM_DIR" -maxdepth 1 -name '*.tmp') ]]; }

expect_new_line_on_old_log() {
    # A long history takes the window a while to show.
    e2e_wait_until 60 "the first check records a line" e2e_log_line_is 1 "$GLOBAL" "$LOCAL"
    e2e_check "the log ends with every line it held before, byte for byte" e2e_log_ends_with "$OLD_LOG"
    e2e_check "the program lives on" e2e_program_alive
}

[[ -x ${E2E_PIRONEA:-} ]] || e2e_fail "E2E_PIRONEA names no program"
e2e_start_check_server "$GLOBAL"
e2e_start_desktop

# ---------------------------------------------------------------------------------------------
start_case "a read-only log"
log_lines_text 1 3 >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
chmod 444 "$(e2e_log_file)"
launch_past_notice
past_save
e2e_check "the save is refused: the log is as it was" cmp -s "$(e2e_log_file)" "$OLD_LOG"
e2e_check "the program lives on" e2e_program_alive

# ---------------------------------------------------------------------------------------------
# A shared folder: the log belongs to another user and may be written, the folder takes no new
# file. The save writes the same file in place.
start_case "another user's log in a folder that takes no new file"
log_lines_text 1 3 >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
chown 65534:65534 "$(e2e_log_file)"
chmod 666 "$(e2e_log_file)"
LOG_FILE_ID=$(stat -c '%i %u:%g %a' "$(e2e_log_file)")
chmod 555 "$E2E_PROGRAM_DIR"
# No appini.ini can be made here: the message comes first.
launch_past_notice
expect_new_line_on_old_log
e2e_check "it is the same file, with its owner, group and mode" \
    test "$(stat -c '%i %u:%g %a' "$(e2e_log_file)")" = "$LOG_FILE_ID"
chmod 755 "$E2E_PROGRAM_DIR"

# ---------------------------------------------------------------------------------------------
# The folder is a small file system of its own; a filler takes its last free bytes.
FULL=$E2E_WORK/full-disk
mkdir -p "$FULL"
mount -t tmpfs -o size=$(($(stat -c %s "$E2E_PIRONEA") / 1024 + 256))k pironea-full "$FULL" ||
    e2e_fail "a small tmpfs"
start_case "the disk full at a save" "$FULL"
log_lines_text 1 3 >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
# Room kept for the launcher's note of the process id.
head -c 4096 /dev/zero >"$FULL/pid"
dd if=/dev/zero of="$FULL/filler" bs=4k 2>/dev/null
launch
past_save
e2e_check "the save fails: the log is as it was" cmp -s "$(e2e_log_file)" "$OLD_LOG"
e2e_check "the program lives on" e2e_program_alive
rm "$FULL/filler"
e2e_set_address "$NEXT_GLOBAL"
e2e_wait_until 60 "with room again, the next change is saved" e2e_log_line_is 1 "$NEXT_GLOBAL" "$LOCAL"
e2e_check "after the line that the full disk kept out of the file" e2e_log_line_is 2 "$GLOBAL" "$LOCAL"
e2e_check "and every line recorded before" e2e_log_ends_with "$OLD_LOG"
e2e_stop_program
cd / && umount "$FULL"
E2E_PROGRAM_DIR=
e2e_set_address "$GLOBAL"

# ---------------------------------------------------------------------------------------------
start_case "a log of garbage bytes"
head -c 8192 /dev/urandom >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
launch
e2e_wait_until 60 "the first check records a line" e2e_log_line_is 1 "$GLOBAL" "$LOCAL"
e2e_check "every line of the log is one line of the history: CR LF ends each" \
    test "$(tr -cd '\n' <"$(e2e_log_file)" | wc -c)" -eq "$(e2e_log_lines)"
e2e_check "the program lives on" e2e_program_alive

# ---------------------------------------------------------------------------------------------
start_case "a log with one 10 MB line"
# log_with_long_line BYTES: the line holds its stamp and BYTES of x.
log_with_long_line() {
    log_lines_text 3 4
    printf '2026/01/01 00:00:00 :'
    head -c "$1" /dev/zero | tr '\0' 'x'
    printf '\r\n'
    log_lines_text 1 2
}
log_with_long_line $((10 * 1024 * 1024)) >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
launch
# The history takes the line's first 4096 bytes; the whole log is kept beside it.
log_with_long_line $((4096 - 21)) >"$E2E_WORK/cut-log"
e2e_wait_until 60 "the first check records a line" e2e_log_line_is 1 "$GLOBAL" "$LOCAL"
e2e_check "the lines follow it, the long one cut to 4096 bytes" e2e_log_ends_with "$E2E_WORK/cut-log"
e2e_check "iplogfile.txt.1 holds the whole old log" cmp -s "$(e2e_log_file).1" "$OLD_LOG"
e2e_check "the program lives on" e2e_program_alive

# ---------------------------------------------------------------------------------------------
# The history takes the newest 4097 lines of a longer log and stays at 4097 lines: the first
# change drops the oldest of them. What it keeps stays byte for byte, and the whole log is
# kept beside it before that first save shortens it.
start_case "a log of 5000 lines"
log_lines_text 1 5000 >"$E2E_WORK/long-log"
cp "$E2E_WORK/long-log" "$(e2e_log_file)"
head -n 4096 "$E2E_WORK/long-log" >"$OLD_LOG"
launch
e2e_wait_until 60 "the first check records a line" e2e_log_line_is 1 "$GLOBAL" "$LOCAL"
e2e_check "the 4096 newest lines follow it, byte for byte" \
    cmp -s <(tail -n +2 "$(e2e_log_file)") "$OLD_LOG"
e2e_check "iplogfile.txt.1 lies beside the log" test -f "$(e2e_log_file).1"
e2e_check "it holds all 5000 lines of the old log, byte for byte" \
    cmp -s "$(e2e_log_file).1" "$E2E_WORK/long-log"
e2e_check "the program lives on" e2e_program_alive

# ---------------------------------------------------------------------------------------------
start_case "a read-only settings file"
log_lines_text 1 2 >"$OLD_LOG"
cp "$OLD_LOG" "$(e2e_log_file)"
printf '[FRAME]\r\nFIRSTHIDEWINDOW=0\r\n' >"$(settings)"
cp "$(settings)" "$E2E_WORK/old-settings"
chmod 444 "$(settings)"
launch_past_notice
expect_new_line_on_old_log
find_window
click_check_box
e2e_check "a click cannot write it: the settings file is as it was" \
    cmp -s "$(settings)" "$E2E_WORK/old-settings"
e2e_check "no file is left beside it" no_temporary_files
e2e_check "the program lives on" e2e_program_alive
chmod 644 "$(settings)"
click_check_box
click_check_box
e2e_check "once writable, the clicks write it" grep -q $'^FIRSTHIDEWINDOW=1\r$' "$(settings)"

# ---------------------------------------------------------------------------------------------
start_case "a settings file that is a directory"
cp "$OLD_LOG" "$(e2e_log_file)"
mkdir "$(settings)"
launch_past_notice
expect_new_line_on_old_log
find_window
click_check_box
e2e_check "a click cannot write it: the directory is left alone, empty" \
    test -d "$(settings)" -a -z "$(ls -A "$(settings)")"
e2e_check "no file is left beside it" no_temporary_files
e2e_check "the program lives on" e2e_program_alive

e2e_stop_program
e2e_done
