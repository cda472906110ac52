# shellcheck shell=bash
# shellcheck disable=SC2034 # E2E_CAPTION and the like are for the caller
# What the end-to-end runs know of the program itself, sourced after harness.sh: its main
# window, its log and settings, the texts it records, and the checks of a record that several
# runs make.

# ---------------------------------------------------------------------------------------------
# The program's main window: template 129, its size and the middles of controls in dialog units

E2E_CAPTION="ピロネア ver1.6.0.0"
E2E_DIALOG=(271 153)
E2E_HISTORY_EDIT=(135 51)
E2E_HIDESTART_BOX=(49 125)

# e2e_click_dialog WINDOW X Y [BUTTON]: a click at a point of the main window in dialog units.
e2e_click_dialog() {
    local point
    read -r -a point < <(e2e_dialog_point "$1" "${E2E_DIALOG[@]}" "$2" "$3")
    e2e_click_at "${point[@]}" "${4:-1}"
}

# e2e_control_text WINDOW X Y: the whole text of an edit control of the main window, through
# the clipboard.
e2e_control_text() {
    e2e_click_dialog "$1" "$2" "$3"
    e2e_key "$1" ctrl+a ctrl+c
    sleep 0.5
    e2e_clipboard
}

# ---------------------------------------------------------------------------------------------
# The program's log, iplogfile.txt: CP932 lines, newest first, each ending in CR LF

e2e_log_file() { echo "$E2E_PROGRAM_DIR/iplogfile.txt"; }
e2e_log_lines() {
    local count
    count=$(grep -c $'\r$' "$(e2e_log_file)" 2>/dev/null)
    echo "${count:-0}"
}
e2e_has_log_lines() { (($(e2e_log_lines) >= $1)); }

# e2e_log_line_is N GLOBAL LOCAL: line N of the log (newest first) records the two texts, as
# CP932 bytes "YYYY/MM/DD HH:MM:SS :グローバル<global>:ローカル<local>" CR LF.
e2e_log_line_is() {
    local LC_ALL=C line
    line=$(sed -n "${1}p" "$(e2e_log_file)")
    [[ ${line:0:19} =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] &&
        [[ $(sed -n "${1}p" "$(e2e_log_file)" | tail -c +20 | od -An -v -tx1 | tr -d ' \n') == \
            "$(e2e_hex_of_text " :グローバル$2:ローカル$3")0d0a" ]]
}

# e2e_log_line_time N: the time stamp of line N in seconds since the epoch.
e2e_log_line_time() {
    local LC_ALL=C stamp
    stamp=$(sed -n "${1}p" "$(e2e_log_file)" | head -c 19)
    date -d "${stamp//\//-}" +%s
}

# e2e_log_ends_with FILE: the log ends with the bytes of FILE (an earlier copy of it), so no
# line recorded before was lost or changed.
e2e_log_ends_with() {
    local size
    size=$(stat -c %s "$1")
    cmp -s <(tail -c "$size" "$(e2e_log_file)") "$1"
}

# The settings file a first start writes.
E2E_SETTINGS_DEFAULTS=$'[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n'

e2e_settings_are_defaults() {
    e2e_file_is_hex "$E2E_PROGRAM_DIR/appini.ini" "$(e2e_hex_of_text "$E2E_SETTINGS_DEFAULTS" ASCII)"
}

# ---------------------------------------------------------------------------------------------
# Records of the launched program's checks

# The text a check that reaches no server records.
E2E_NO_CONNECTION="取得失敗(サーバ接続失敗)"

e2e_program_alive() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null && e2e_not e2e_program_ended; }

# A copy of the log as it was at the last e2e_note_log.
e2e_log_snapshot() { echo "$E2E_WORK/log-before"; }
e2e_note_log() { cp "$(e2e_log_file)" "$(e2e_log_snapshot)"; }

# e2e_expect_record GLOBAL SECONDS: within SECONDS the log gains one line, which records GLOBAL
# and the local address; every line noted before stays byte for byte and the program lives on.
# Notes the log for the next record.
e2e_expect_record() {
    local lines
    lines=$(e2e_log_lines)
    e2e_wait_until "$2" "a line is recorded" e2e_has_log_lines $((lines + 1))
    sleep 1 # the save is whole by now
    e2e_check "it records \"$1\" byte for byte" e2e_log_line_is 1 "$1" "$E2E_LOCAL_ADDRESS"
    e2e_check "it is the only new line" test "$(e2e_log_lines)" -eq $((lines + 1))
    e2e_check "every line recorded before is still there, byte for byte" \
        e2e_log_ends_with "$(e2e_log_snapshot)"
    e2e_check "the program lives on" e2e_program_alive
    e2e_note_log
}
