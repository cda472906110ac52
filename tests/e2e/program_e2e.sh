#!/bin/bash
# The real program from start to end, on a desktop with a tray host, against the local check
# server: the files of a first start, the window and its icon, the first check and a change of
# the global address, pause and resume, copy, hide and show from the tray, the tray host gone
# while the window is hidden and back, Esc; then a start hidden, the tray host gone and back
# again, and an end through the tray menu. Runs for about a minute and a half: the change needs
# the tick 30 s after the first. Leaves a screenshot of the window with its history.
# shellcheck disable=SC2317,SC2119 # checks called through e2e_check; no arguments to the program
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"
e2e_enter_namespace "$@"

CAPTION=$E2E_CAPTION
FIRST_GLOBAL=203.0.113.7
SECOND_GLOBAL=198.51.100.20
LOCAL=$E2E_LOCAL_ADDRESS
# Template 129, in dialog units: the middles of the controls used here besides the harness's.
SOURCE_EDIT=(135 109)
COPY_BUTTON=(178 124)
CHECK_BUTTON_AREA=(7 132 85 14) # button 1: x y width height

settings() { echo "$E2E_PROGRAM_DIR/appini.ini"; }
history_starts_with() { [[ $(e2e_control_text "$WINDOW" "${E2E_HISTORY_EDIT[@]}" | head -n 1 | tr -d '\r') == *"$1" ]]; }

# A picture of button 1, whose caption tells whether the check runs or is paused.
check_button_picture() {
    local w h
    read -r _ _ w h < <(e2e_window_geometry "$WINDOW")
    local -a area=("${CHECK_BUTTON_AREA[@]}")
    e2e_screenshot_region "$1" "$WINDOW" $((area[0] * w / E2E_DIALOG[0])) $((area[1] * h / E2E_DIALOG[1])) \
        $((area[2] * w / E2E_DIALOG[0])) $((area[3] * h / E2E_DIALOG[1]))
}

# Every window of the program with the main window's caption is out of sight.
main_window_out_of_sight() {
    local window
    for window in $(e2e_find_windows "$CAPTION" "$PID"); do
        e2e_window_out_of_sight "$window" || return 1
    done
}

# Waiting for the end, while noting whether the window ever came into sight meanwhile.
ended_unseen() {
    main_window_out_of_sight || echo shown >>"$E2E_WORK/window-seen"
    e2e_program_ended
}

clipboard_is() { [[ $(e2e_clipboard) == "$1" ]]; }

# The window's request to the window manager: functions and decorations both given, neither
# "all" (which would make the rest exclusions) nor minimise or maximise; close, title and menu.
asks_for_close_box_only() {
    local flags functions decorations
    read -r flags functions decorations < <(e2e_window_motif_hints "$WINDOW")
    ((flags & 0x3)) && ((!(functions & 0x19) && (functions & 0x20))) &&
        ((!(decorations & 0x61) && (decorations & 0x18) == 0x18))
}

offers_no_maximise() {
    e2e_not e2e_window_allows "$WINDOW" _NET_WM_ACTION_MAXIMIZE_HORZ &&
        e2e_not e2e_window_allows "$WINDOW" _NET_WM_ACTION_MAXIMIZE_VERT
}

has_taskbar_entry() { e2e_not e2e_window_has_state "$1" _NET_WM_STATE_SKIP_TASKBAR; }

# ---------------------------------------------------------------------------------------------
# First start

e2e_start_check_server "$FIRST_GLOBAL"
e2e_start_desktop
e2e_install_program "${E2E_PIRONEA:-}"
e2e_launch_program
PID=$E2E_PROGRAM_PID

e2e_wait_until 30 "the first start writes appini.ini" test -s "$(settings)"
e2e_check "appini.ini holds section FRAME with its four keys" e2e_settings_are_defaults

e2e_wait_window "$CAPTION" "$PID"
WINDOW=$E2E_WINDOW
e2e_check "the window is centred on the screen" e2e_window_centred "$WINDOW"
e2e_check "the window has no taskbar entry" \
    e2e_window_has_state "$WINDOW" _NET_WM_STATE_SKIP_TASKBAR
e2e_check "the main window is the program's only window on screen" \
    test "$(e2e_shown_windows "$PID")" = "$WINDOW"
e2e_check "the window asks for a title bar and a close box, no minimise or maximise box" \
    asks_for_close_box_only
e2e_check "the window manager offers no maximise for the window's fixed size" offers_no_maximise
e2e_wait_tray_icon "$PID"
ICON=$E2E_TRAY_ICON
e2e_park_pointer

e2e_wait_requests 1 60
e2e_wait_until 30 "the first tick records a line in iplogfile.txt" e2e_has_log_lines 1
e2e_check "the line holds the time, both addresses, in CP932 with CR LF" \
    e2e_log_line_is 1 "$FIRST_GLOBAL" "$LOCAL"
e2e_check "the window shows the line" history_starts_with "グローバル$FIRST_GLOBAL:ローカル$LOCAL"
e2e_check "the window shows where the address came from" \
    test "$(e2e_control_text "$WINDOW" "${SOURCE_EDIT[@]}")" = "http://checkip.dyndns.com/cgi-bin/check_ip.cgi"

# ---------------------------------------------------------------------------------------------
# A new global address, seen at the next tick

e2e_park_pointer
BALLOONS=$(e2e_popup_count "$WINDOW")
e2e_set_address "$SECOND_GLOBAL"
e2e_picture_of_popup openbox-trayer-balloon-of-a-change "$WINDOW" 90 "$(e2e_tray_panel)"
e2e_wait_requests 2 90
e2e_wait_until 30 "the next tick records the new address" e2e_has_log_lines 2
e2e_check "the newest line comes first" e2e_log_line_is 1 "$SECOND_GLOBAL" "$LOCAL"
e2e_check "the older line follows unchanged" e2e_log_line_is 2 "$FIRST_GLOBAL" "$LOCAL"
e2e_wait_until 30 "a balloon tells of the change" e2e_popup_appeared "$WINDOW" "$BALLOONS"
e2e_screenshot program-window-history "$WINDOW"
e2e_picture openbox-trayer-window-with-history "$WINDOW"
e2e_check "the window shows the new line on top" history_starts_with "グローバル$SECOND_GLOBAL:ローカル$LOCAL"

# ---------------------------------------------------------------------------------------------
# Pause and resume, copy

# Each picture is taken right after Alt+C, so button 1 has the focus in all of them.
REQUESTS=$(e2e_request_count)
for picture in paused resumed paused-again resumed-again; do
    e2e_key "$WINDOW" alt+c
    sleep 1
    check_button_picture "check-button-$picture"
done
e2e_check "pausing and resuming change the caption of button 1" \
    e2e_images_differ check-button-paused check-button-resumed
e2e_check "pausing again brings the same caption" \
    e2e_not e2e_images_differ check-button-paused check-button-paused-again
e2e_check "resuming again brings the same caption" \
    e2e_not e2e_images_differ check-button-resumed check-button-resumed-again
e2e_wait_requests $((REQUESTS + 1)) 30
e2e_wait_until 30 "after resuming the same address is recorded again" e2e_has_log_lines 3

e2e_click_dialog "$WINDOW" "${COPY_BUTTON[@]}"
e2e_wait_until 30 "copy puts the global address on the clipboard" clipboard_is "$SECOND_GLOBAL"

# ---------------------------------------------------------------------------------------------
# Hide and show, Esc

e2e_click_close_box "$WINDOW"
e2e_wait_until 30 "the close box hides the window" e2e_not e2e_window_mapped "$WINDOW"
e2e_check "the program lives on" e2e_not e2e_program_ended
e2e_click_window "$ICON" 1
e2e_park_pointer
e2e_wait_until 30 "a click on the tray icon shows the window again" e2e_window_mapped "$WINDOW"
e2e_check "the window comes back centred" e2e_window_centred "$WINDOW"

e2e_click_close_box "$WINDOW"
e2e_wait_until 30 "the close box hides the window again" e2e_not e2e_window_mapped "$WINDOW"
e2e_start_other_window
e2e_stop_tray
e2e_wait_until 30 "without a tray host the hidden window comes back" e2e_window_mapped "$WINDOW"
e2e_check "it has a taskbar entry meanwhile" has_taskbar_entry "$WINDOW"
sleep 1 # time for a focus change that should not come
e2e_check "it leaves the focus with the other program" \
    test "$(e2e_active_window)" = "$E2E_OTHER_WINDOW"
e2e_stop other-window
e2e_start_tray
e2e_wait_tray_icon "$PID"
e2e_wait_until 30 "with the tray host back the window leaves the taskbar" \
    e2e_window_has_state "$WINDOW" _NET_WM_STATE_SKIP_TASKBAR
e2e_check "the window stays shown" e2e_window_mapped "$WINDOW"

e2e_key "$WINDOW" Escape
e2e_wait_until 30 "Esc ends the program" e2e_program_ended
e2e_check "the icon leaves the tray with the program" test -z "$(e2e_tray_icon_of "$PID")"
e2e_keep_program_files

# ---------------------------------------------------------------------------------------------
# A hidden start, ended from the tray menu

sed -i 's/^FIRSTHIDEWINDOW=0\r$/FIRSTHIDEWINDOW=1\r/' "$(settings)"
REQUESTS=$(e2e_request_count)
e2e_launch_program
PID=$E2E_PROGRAM_PID
e2e_wait_tray_icon "$PID"
ICON=$E2E_TRAY_ICON
e2e_wait_requests $((REQUESTS + 1)) 60
e2e_check "with FIRSTHIDEWINDOW=1 the window stays out of sight" main_window_out_of_sight

e2e_stop_tray
e2e_wait_window "$CAPTION" "$PID"
WINDOW=$E2E_WINDOW
e2e_check "without a tray host the window comes into sight, centred" e2e_window_centred "$WINDOW"
e2e_check "it has a taskbar entry meanwhile" has_taskbar_entry "$WINDOW"
e2e_start_tray
e2e_wait_tray_icon "$PID"
ICON=$E2E_TRAY_ICON
e2e_click_close_box "$WINDOW"
e2e_wait_until 30 "with the tray host back the close box hides the window in the tray" \
    main_window_out_of_sight

MENUS=$(e2e_popup_count "$ICON")
e2e_click_window "$ICON" 3
e2e_wait_until 30 "a right click opens the tray menu" e2e_popup_appeared "$ICON" "$MENUS"
e2e_picture_of_popup openbox-trayer-tray-menu "$ICON" 10 "$(e2e_tray_panel)"
xdotool key x
e2e_wait_until 30 "the menu's exit ends the program" ended_unseen
e2e_check "the window was not shown on the way out" test ! -e "$E2E_WORK/window-seen"
e2e_check "the history survived both runs" e2e_has_log_lines 3

e2e_done
