#!/bin/bash
# The real program's main window as a screen reader meets it, through AT-SPI on the session's
# accessibility bus: every control with its role and name, each field labelled by its label,
# the history read as text, buttons and the check box worked through their actions, and the
# keyboard (Tab order, the mnemonics). On openbox with trayer, as the session user. About 30 s.
# shellcheck disable=SC2317,SC2119 # checks called through e2e_check; no arguments to the program
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"
source "$(dirname "$0")/sni.sh"
e2e_enter_namespace "$@"

GLOBAL=203.0.113.7
CAPTION=$E2E_CAPTION
READER=$(dirname "$E2E_SCRIPT")/a11y_reader.py
BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

[[ -x $BUS_LAUNCHER ]] || e2e_cannot_run "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_cannot_run "python3-pyatspi is not installed"

# reader COMMAND [ARGUMENTS...]: a11y_reader.py on the program, as the session user.
reader() {
    local command=$1
    shift
    e2e_as_user /usr/bin/python3 "$READER" "$command" "$PID" "$@"
}

# tree_has LINE: the tree holds the line (its indent aside).
tree_has() { reader tree | sed 's/^ *//' | grep -Fx "$1"; }
has_action() { reader actions "push button" "$1" | grep -Fx "$2"; }
focused_is() { [[ $(reader focused) == "$1" ]]; }
text_starts_with() { [[ $(reader text text "$1" | sed -n 1p) == "$2"* ]]; }
settings_hide_at_start() { grep -q $'^FIRSTHIDEWINDOW=1\r$' "$E2E_PROGRAM_DIR/appini.ini"; }
clipboard_is() { [[ $(e2e_clipboard) == "$1" ]]; }

e2e_start_check_server "$GLOBAL"
e2e_add_session_user
e2e_start_openbox_session
e2e_start_tray
e2e_spawn a11y-bus "${E2E_AS_USER[@]}" "$BUS_LAUNCHER" --launch-immediately
e2e_wait_until 30 "the session's accessibility bus runs" e2e_bus_name_owned org.a11y.Bus

# Qt offers its tree when a screen reader is registered, or always when told so.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_install_program "${E2E_PIRONEA:-}"
e2e_launch_program
PID=$E2E_PROGRAM_PID
e2e_wait_window "$CAPTION" "$PID"
WINDOW=$E2E_WINDOW
e2e_wait_tray_icon "$PID"
ICON=$E2E_TRAY_ICON
e2e_park_pointer
e2e_wait_until 60 "the first check is recorded" e2e_has_log_lines 1

# ---------------------------------------------------------------------------------------------
# The tree

e2e_wait_until 30 "the window is on the accessibility bus" tree_has "dialog \"$CAPTION\""
reader tree >"$E2E_ARTIFACT_DIR/tree.txt"
reader tree "$CAPTION" >"$E2E_ARTIFACT_DIR/window.txt"
e2e_log "the tree: $E2E_ARTIFACT_DIR/tree.txt"
for line in \
    'push button "IPチェック中(C)"' \
    'push button "終了(E)"' \
    'text "IPアドレス" labelled-by "IPアドレス"' \
    'label "IPアドレス" label-for "IPアドレス"' \
    'push button "ウィンドウを隠す(H)"' \
    'text "グローバルIPアドレス取得先" labelled-by "グローバルIPアドレス取得先"' \
    'label "グローバルIPアドレス取得先" label-for "グローバルIPアドレス取得先"' \
    'check box "起動時にウィンドウを隠す"' \
    'push button "グローバルIPをクリップボードにコピーする"'; do
    e2e_check "the tree holds: $line" tree_has "$line"
done
e2e_check "no control of the window goes unnamed" \
    e2e_not grep -Eq '^ *(push button|check box|text|label) ""' "$E2E_ARTIFACT_DIR/window.txt"
e2e_check "the history reads as text, the newest line first" \
    text_starts_with "IPアドレス" "$(head -n 1 "$(e2e_log_file)" | iconv -f CP932 -t UTF-8 | tr -d '\r')"
e2e_check "the source URL reads as text" \
    text_starts_with "グローバルIPアドレス取得先" "http://checkip.dyndns.com/"
e2e_check "button 1 tells its mnemonic" has_action "IPチェック中(C)" "Press Alt+C"

# ---------------------------------------------------------------------------------------------
# The keyboard: Tab order as the template's, the mnemonics

e2e_check "the first tab stop has the focus" focused_is 'push button "IPチェック中(C)"'
for stop in \
    'push button "終了(E)"' \
    'text "IPアドレス"' \
    'push button "ウィンドウを隠す(H)"' \
    'text "グローバルIPアドレス取得先"' \
    'check box "起動時にウィンドウを隠す"' \
    'push button "グローバルIPをクリップボードにコピーする"' \
    'push button "IPチェック中(C)"'; do
    e2e_key "$WINDOW" Tab
    e2e_wait_until 10 "Tab moves on to: $stop" focused_is "$stop"
done
e2e_key "$WINDOW" alt+c
e2e_wait_until 10 "Alt+C pauses the check" tree_has 'push button "IPチェック中断中(C)"'

# ---------------------------------------------------------------------------------------------
# Actions

reader act "push button" "IPチェック中断中(C)" Press
e2e_wait_until 10 "the button's press action resumes the check" tree_has 'push button "IPチェック中(C)"'
reader act "check box" "起動時にウィンドウを隠す" Toggle
e2e_wait_until 10 "the check box's toggle writes the setting" settings_hide_at_start
reader act "push button" "グローバルIPをクリップボードにコピーする" Press
e2e_wait_until 10 "the copy button's press action copies the address" clipboard_is "$GLOBAL"
reader act "push button" "ウィンドウを隠す(H)" Press
e2e_wait_until 10 "the hide button's press action hides the window" e2e_window_out_of_sight "$WINDOW"

e2e_click_window "$ICON" 1
e2e_park_pointer
e2e_wait_until 30 "a click on the tray icon shows the window" e2e_window_mapped "$WINDOW"
e2e_key "$WINDOW" alt+h
e2e_wait_until 10 "Alt+H hides the window" e2e_window_out_of_sight "$WINDOW"
e2e_click_window "$ICON" 1
e2e_park_pointer
e2e_wait_until 30 "the tray icon shows it again" e2e_window_mapped "$WINDOW"
e2e_key "$WINDOW" alt+e
e2e_wait_until 30 "Alt+E ends the program" e2e_program_ended

e2e_done
