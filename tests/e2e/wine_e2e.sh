#!/bin/bash
# The real pironea.exe under Wine, on a desktop whose tray host is trayer: Wine's shell docks
# the program's icon into it over XEmbed, as it does into any X11 tray. The files of a first
# start, the first check recorded byte for byte, a balloon at the record, the window hidden and
# shown from the icon, a refused and a hanging server as the fault matrix records them, and an
# end through the tray menu. The Japanese dialog font is IPA P Gothic, set as a substitute in
# the Wine prefix's registry. Takes about three minutes: each fault needs two 30 s cycles.
#
# The program comes unpacked from the distribution's zip, E2E_PIRONEA_ZIP, which the
# windows-release preset builds.
# shellcheck disable=SC2317 # checks called through e2e_check
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"

if [[ ${E2E_IN_NAMESPACE:-} != 1 ]]; then
    e2e_require wine wineserver wineboot Xvfb trayer openbox xdotool xev
fi
e2e_enter_namespace "$@"

CAPTION=$E2E_CAPTION
FIRST_GLOBAL=203.0.113.7
SECOND_GLOBAL=198.51.100.20
FONT_SUBSTITUTES='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
# The template's face, and the faces Windows dialogs fall back to.
JAPANESE_FACES=("ＭＳ Ｐゴシック" "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2")

# A prefix of the run's own, made on the test's display, with the Japanese faces mapped to
# IPA P Gothic (fonts-ipafont-gothic, found through fontconfig).
make_wine_prefix() {
    export WINEPREFIX=$E2E_WORK/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    wineboot --init >"$E2E_WORK/logs/wineboot.out" 2>&1 || e2e_fail "making the Wine prefix"
    local face
    for face in "${JAPANESE_FACES[@]}"; do
        wine reg add "$FONT_SUBSTITUTES" /v "$face" /t REG_SZ /d IPAPGothic /f \
            >>"$E2E_WORK/logs/wine-reg.out" 2>&1 || e2e_fail "substituting $face"
    done
    wineserver --wait
}
substitute_set() {
    WINEDEBUG=-all wine reg query "$FONT_SUBSTITUTES" /v "MS UI Gothic" 2>/dev/null | grep -q IPAPGothic
}

window_shown() { e2e_window_mapped "$WINDOW" && e2e_not e2e_window_out_of_sight "$WINDOW"; }
window_hidden() { e2e_window_out_of_sight "$WINDOW"; }
any_tray_icon() { [[ -n $(e2e_tray_icons) ]]; }

e2e_start_check_server "$FIRST_GLOBAL"
e2e_start_desktop
make_wine_prefix
e2e_check "the prefix maps the Japanese faces to IPA P Gothic" substitute_set

[[ -f ${E2E_PIRONEA_ZIP:-} ]] || e2e_fail "E2E_PIRONEA_ZIP names no zip"
mkdir "$E2E_WORK/unpacked"
(cd "$E2E_WORK/unpacked" && cmake -E tar xf "$E2E_PIRONEA_ZIP") || e2e_fail "unpacking the zip"
e2e_check "the zip holds the readme" test -s "$E2E_WORK/unpacked/readme.txt"
e2e_install_program "$E2E_WORK/unpacked/pironea.exe"
E2E_LAUNCHER=(wine)
e2e_launch_program
PID=$E2E_PROGRAM_PID

# ---------------------------------------------------------------------------------------------
# The first start

e2e_wait_window "$CAPTION" "$PID" 90
WINDOW=$E2E_WINDOW
e2e_wait_until 60 "Wine's shell docks the icon into trayer" any_tray_icon
ICON=$(e2e_tray_icons | head -n 1)
e2e_wait_until 30 "the first start writes the settings" test -s "$E2E_PROGRAM_DIR/appini.ini"
e2e_check "the settings are the defaults, with CR LF" e2e_settings_are_defaults

BALLOONS=$(e2e_popup_count "$ICON")
e2e_picture_of_popup windows-wine-balloon-of-a-change "$ICON" 90 "$(e2e_tray_panel)"
e2e_wait_until 60 "the first tick records a line in iplogfile.txt" e2e_has_log_lines 1
sleep 1
e2e_check "it records both addresses byte for byte" e2e_log_line_is 1 "$FIRST_GLOBAL" "$E2E_LOCAL_ADDRESS"
e2e_check "the log holds that line alone" test "$(e2e_log_lines)" -eq 1
e2e_note_log
e2e_wait_until 30 "a balloon tells of the record" e2e_popup_appeared "$ICON" "$BALLOONS"
e2e_screenshot "first-record"

# The tooltip, over the icon. Wine draws its text itself: the picture shows it, no X property
# holds it.
TOOLTIPS=$(e2e_popup_count "$ICON")
e2e_pointer_to $(($(xwininfo -id "$ICON" | sed -n 's/.*Absolute upper-left X: *//p') + 8)) \
    $(($(xwininfo -id "$ICON" | sed -n 's/.*Absolute upper-left Y: *//p') + 8))
e2e_wait_until 30 "a tooltip shows over the icon" e2e_popup_appeared "$ICON" "$TOOLTIPS"
sleep 1
e2e_screenshot "tooltip"
e2e_park_pointer

# ---------------------------------------------------------------------------------------------
# The window from the tray

e2e_wait_until 30 "the window is shown" window_shown
e2e_click_window "$ICON" 1
e2e_wait_until 30 "a click on the icon hides the window" window_hidden
e2e_click_window "$ICON" 1
e2e_wait_until 30 "the next click shows it again" window_shown
e2e_screenshot "window"

# ---------------------------------------------------------------------------------------------
# Faults: a failure is recorded at the second failing cycle in a row. Only changes are recorded,
# so a good page stands between the two faults, which record the same text.

e2e_set_mode refuse
e2e_expect_record "$E2E_NO_CONNECTION" 100
e2e_set_address "$SECOND_GLOBAL"
e2e_set_mode page
e2e_expect_record "$SECOND_GLOBAL" 100
e2e_set_mode silent
e2e_expect_record "$E2E_NO_CONNECTION" 240

# ---------------------------------------------------------------------------------------------
# The end, from the tray menu

e2e_picture windows-wine-window-with-history "$WINDOW"
MENUS=$(e2e_popup_count "$WINDOW")
e2e_click_window "$ICON" 3
e2e_wait_until 30 "a right click opens the tray menu" e2e_popup_appeared "$WINDOW" "$MENUS"
e2e_screenshot "tray-menu"
e2e_picture_of_popup windows-wine-tray-menu "$WINDOW" 10 "$(e2e_tray_panel)"
xdotool key x
e2e_wait_until 30 "the menu's exit ends the program" e2e_program_ended
e2e_check "the program ended well" test "$(cat "$E2E_PROGRAM_DIR/exit-code")" -eq 0
e2e_check "the log kept every line" e2e_log_ends_with "$(e2e_log_snapshot)"
e2e_keep_program_files

# ---------------------------------------------------------------------------------------------
# A second start from the program's folder brings the running copy's window into sight and ends
# with status 0, the log left to the first copy; a copy in another folder runs on its own.

second_start_case() {
    local first_dir=$E2E_PROGRAM_DIR first_pid lines status
    e2e_set_mode page
    lines=$(e2e_log_lines)
    printf '[FRAME]\r\nFIRSTHIDEWINDOW=1\r\n' >"$first_dir/appini.ini"
    e2e_launch_program
    first_pid=$E2E_PROGRAM_PID
    e2e_wait_until 90 "it records its first check" e2e_has_log_lines $((lines + 1))
    e2e_check "started hidden, it shows no window" test -z "$(e2e_shown_windows "$first_pid")"
    sleep 1 # the save is whole by now
    e2e_note_log
    (cd "$first_dir" && timeout 90 wine ./pironea.exe >>"$E2E_WORK/logs/second-start.out" 2>&1)
    status=$?
    e2e_check "a second start from the folder ends with status 0" test "$status" -eq 0
    e2e_wait_window "$CAPTION" "$first_pid" 30
    WINDOW=$E2E_WINDOW
    e2e_wait_until 30 "it brings the first copy's window into sight" window_shown
    e2e_screenshot "second-start"
    e2e_check "the first copy lives on" kill -0 "$first_pid"
    e2e_check "the log is the first copy's, as it was" cmp -s "$(e2e_log_file)" "$(e2e_log_snapshot)"

    e2e_install_program "$E2E_WORK/unpacked/pironea.exe"
    e2e_launch_program
    e2e_wait_window "$CAPTION" "$E2E_PROGRAM_PID" 90
    e2e_wait_until 60 "a copy in another folder runs and records its own first check" \
        e2e_has_log_lines 1
    e2e_check "beside the first" kill -0 "$first_pid"
    e2e_stop_program
}
second_start_case

e2e_done
