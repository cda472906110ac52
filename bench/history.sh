# The program's settings and a full history, as the benches give them to the program.
# shellcheck shell=bash

HISTORY_LINES=4096
SETTINGS=$'[FRAME]\r\nFIRSTHIDEWINDOW=0\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n'

# write_full_history FILE: a full history, newest first, in CP932 with CR LF, as the program
# writes it; FILE.utf8 beside it holds the same text in UTF-8.
write_full_history() {
    local i
    for ((i = 0; i < HISTORY_LINES; i++)); do
        printf '2026/01/01 00:00:00 :グローバル198.51.%d.%d:ローカル192.0.2.10\r\n' \
            $((i / 250)) $((i % 250 + 1))
    done >"$1.utf8"
    iconv -f UTF-8 -t CP932 <"$1.utf8" >"$1"
}

# prepare_program_folder FOLDER HISTORY: the program's folder with its settings and the history.
prepare_program_folder() {
    printf '%s' "$SETTINGS" >"$1/appini.ini"
    cp "$2" "$1/iplogfile.txt"
}

# install_program_under FOLDER NAME: the program installed into a new folder NAME.XXXX under
# FOLDER, removed when the bench ends.
install_program_under() {
    program_dir=$(mktemp -d "$1/$2.XXXX")
    remove_program_dir() { rm -rf "$program_dir"; }
    e2e_at_exit remove_program_dir
    e2e_install_program "$E2E_PIRONEA" "$program_dir"
}
