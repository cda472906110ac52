#!/bin/bash
# pironea.exe in Windows' shell as Wine gives it, on openbox with trayer as the tray host: run
# from a folder named in Japanese and Korean (Wine's ANSI code page here is 1252, which holds
# neither), at 96 and at 144 DPI (LogPixels in the run's prefix), started hidden, with its
# icon kept under one id when "TaskbarCreated" comes, ended by the end of the session, and from
# a folder it cannot write. Four short starts of the program, about two minutes.
#
# The zip comes from the windows-release preset; E2E_WINE_SHELL_PROBE is
# tests/win32/ShellProbe.cpp, built with the windows preset: it asks
# the shell and the windows what the program's process cannot be asked from outside.
# shellcheck disable=SC2317,SC2034 # checks called through e2e_check; the harness's variables
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"

if [[ ${E2E_IN_NAMESPACE:-} != 1 ]]; then
    e2e_require wine wineserver wineboot Xvfb trayer openbox xdotool import compare
fi
e2e_enter_namespace "$@"

CAPTION=$E2E_CAPTION
GLOBAL=203.0.113.7
FOLDER=$E2E_WORK/"ピロネア 피로네아"
READ_ONLY=$E2E_WORK/read-only
ICON_SOURCE=$(dirname "$E2E_SCRIPT")/../../res/MainIcon.cpp

probe() { WINEDEBUG=-all wine "$E2E_WINE_SHELL_PROBE" "$@" 2>/dev/null | tr -d '\r'; }
holds_icon() { probe holds-icon "$1" >/dev/null; }
no_window_shown() {
    ! probe visible "$CAPTION" >/dev/null && [[ -z $(e2e_shown_windows "$PID") ]]
}
window_shown() { e2e_window_mapped "$WINDOW" && e2e_not e2e_window_out_of_sight "$WINDOW"; }
window_hidden() { e2e_window_out_of_sight "$WINDOW"; }
any_tray_icon() { [[ -n $(e2e_tray_icons) ]]; }
icon_changed() { [[ -n $(e2e_tray_icons) && $(e2e_tray_icons | head -n 1) != "$1" ]]; }

# set_dpi N: LogPixels for the prefix's next processes (Wine reads it as a process starts).
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
        >>"$E2E_WORK/logs/wine-reg.out" 2>&1 || e2e_fail "setting LogPixels to $1"
    wineserver -k
    wineserver --wait
}

# icon_shows SIZE: the tray icon shows the SIZE-pixel image of the program's icon pixel for
# pixel, on the tray's background: not another image scaled to the notification area's size.
icon_shows() {
    local grab=$E2E_WORK/icon-grab.png xpm=$E2E_WORK/icon-$1.xpm art=$E2E_WORK/icon-$1.png bg
    import -window "$(e2e_tray_icons | head -n 1)" "$grab" 2>/dev/null || return 1
    bg=$(convert "$grab" -format '%[pixel:p{0,0}]' info:)
    { echo '/* XPM */' && echo 'static char *icon[] = {' &&
        sed -n "/kIcon$1\[\] = {/,/^};/p" "$ICON_SOURCE" | sed '1d;$d' && echo '};'; } >"$xpm"
    convert -size "$1x$1" "xc:$bg" "$xpm" -composite "$art" || return 1
    [[ $(compare -dissimilarity-threshold 1 -metric AE -subimage-search "$grab" "$art" null: 2>&1 |
        cut -d ' ' -f 1) == 0 ]]
}

# start_program: launches it from E2E_PROGRAM_DIR and waits for its icon in trayer.
start_program() {
    e2e_launch_program
    PID=$E2E_PROGRAM_PID
    e2e_wait_until 90 "Wine's shell docks the icon into trayer" any_tray_icon
}

# end_from_the_tray NAME: the tray menu's exit, through a right click on the icon, the window
# shown (Wine gives the menu no keyboard while the program has no visible window).
end_from_the_tray() {
    local menus
    menus=$(e2e_popup_count "$WINDOW")
    e2e_click_window "$(e2e_tray_icons | head -n 1)" 3
    e2e_wait_until 30 "a right click opens the tray menu" e2e_popup_appeared "$WINDOW" "$menus"
    e2e_screenshot "tray-menu-$1"
    xdotool key x
    e2e_wait_until 30 "the menu's exit ends the program" e2e_program_ended
}

[[ -x ${E2E_WINE_SHELL_PROBE:-} ]] || e2e_fail "E2E_WINE_SHELL_PROBE names no program"
[[ -f $ICON_SOURCE ]] || e2e_fail "no icon source beside the script: $ICON_SOURCE"
[[ -f ${E2E_PIRONEA_ZIP:-} ]] || e2e_fail "E2E_PIRONEA_ZIP names no zip"
e2e_start_check_server "$GLOBAL"
e2e_start_desktop
export WINEPREFIX=$E2E_WORK/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >"$E2E_WORK/logs/wineboot.out" 2>&1 || e2e_fail "making the Wine prefix"
# Japanese text readable in the screenshots, as in wine_e2e.sh.
for face in "ＭＳ Ｐゴシック" "MS UI Gothic" "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" \
        /t REG_SZ /d IPAPGothic /f >>"$E2E_WORK/logs/wine-reg.out" 2>&1
done
set_dpi 96
mkdir "$E2E_WORK/unpacked" "$FOLDER" "$READ_ONLY"
(cd "$E2E_WORK/unpacked" && cmake -E tar xf "$E2E_PIRONEA_ZIP") || e2e_fail "unpacking the zip"
E2E_LAUNCHER=(wine) # for the harness's e2e_launch_program

# ---------------------------------------------------------------------------------------------
# 96 DPI, the folder named outside the code page: both files made there; the icon keeps its id
# when the taskbar is made anew.

e2e_install_program "$E2E_WORK/unpacked/pironea.exe" "$FOLDER"
start_program
e2e_wait_window "$CAPTION" "$PID" 60
WINDOW=$E2E_WINDOW
e2e_wait_until 30 "the settings are made in the folder" test -s "$FOLDER/appini.ini"
e2e_wait_until 60 "the first check is recorded in the folder's log" e2e_has_log_lines 1
e2e_check "it records both addresses" e2e_log_line_is 1 "$GLOBAL" "$E2E_LOCAL_ADDRESS"
e2e_check "both files lie in the folder" test -f "$FOLDER/appini.ini" -a -f "$FOLDER/iplogfile.txt"
read -r WIDTH_96 HEIGHT_96 < <(probe client-size "$CAPTION")
e2e_log "client area at 96 DPI: ${WIDTH_96}x$HEIGHT_96"
e2e_check "at 96 DPI the tray icon is the 16-pixel image" icon_shows 16
e2e_screenshot "dpi-96"

ICON=$(e2e_tray_icons | head -n 1)
e2e_check "the shell holds the icon as id 1" holds_icon 1
probe taskbar-created
e2e_wait_until 30 "the icon is added again at \"TaskbarCreated\"" icon_changed "$ICON"
e2e_check "the shell holds it under the same id" holds_icon 1
e2e_check "and under no other" e2e_not holds_icon 2

e2e_click_window "$(e2e_tray_icons | head -n 1)" 1
e2e_wait_until 30 "a left click on the icon hides the window, once" window_hidden
sleep 2
e2e_check "the window stays hidden" window_hidden
e2e_click_window "$(e2e_tray_icons | head -n 1)" 1
e2e_wait_until 30 "the next click shows it again" window_shown
end_from_the_tray first
cp "$(e2e_log_file)" "$E2E_WORK/log-before"

# ---------------------------------------------------------------------------------------------
# 144 DPI, started hidden from the same folder: its settings and log are read there.

sed -i 's/FIRSTHIDEWINDOW=0/FIRSTHIDEWINDOW=1/' "$FOLDER/appini.ini"
set_dpi 144
start_program
e2e_check "started hidden, no window of the program is shown" no_window_shown
sleep 3
e2e_check "none a moment later either" no_window_shown
e2e_check "at 144 DPI the tray icon is the 24-pixel image" icon_shows 24
e2e_wait_until 60 "the first check is recorded" e2e_has_log_lines 2
e2e_check "the log read at start is kept below it" e2e_log_ends_with "$E2E_WORK/log-before"
e2e_click_window "$(e2e_tray_icons | head -n 1)" 1
e2e_wait_window "$CAPTION" "$PID" 30
WINDOW=$E2E_WINDOW
e2e_check "the first click brings the window up centred" e2e_window_centred "$WINDOW"
read -r WIDTH_144 HEIGHT_144 < <(probe client-size "$CAPTION")
e2e_log "client area at 144 DPI: ${WIDTH_144}x$HEIGHT_144"
e2e_check "the client area is 1.5 times as wide at 144 DPI" \
    test $((WIDTH_144 * 100 / WIDTH_96)) -ge 140 -a $((WIDTH_144 * 100 / WIDTH_96)) -le 165
e2e_check "and 1.5 times as high" \
    test $((HEIGHT_144 * 100 / HEIGHT_96)) -ge 140 -a $((HEIGHT_144 * 100 / HEIGHT_96)) -le 165
e2e_screenshot "dpi-144"
end_from_the_tray second
e2e_keep_program_files

# ---------------------------------------------------------------------------------------------
# The end of the session, as Restart Manager brings it to close the program for an installer:
# every window of the program agrees, and the program ends as its exit ends it, before it
# answers, with its log whole and its icon taken away.

start_program
e2e_wait_until 60 "the first check is recorded" e2e_has_log_lines 3
sleep 1 # the save is whole by now
e2e_note_log
END_SESSION=$(probe end-session)
e2e_check "every window of the program agrees to the end of the session" test $? -eq 0
e2e_log "told of the end: $END_SESSION"
e2e_wait_until 30 "the end of the session ends the program" e2e_program_ended
e2e_check "with status 0" test "$(cat "$E2E_PROGRAM_DIR/exit-code")" -eq 0
e2e_wait_until 10 "its tray icon is gone" e2e_not any_tray_icon
e2e_check "the log is as it was, whole" cmp -s "$(e2e_log_file)" "$(e2e_log_snapshot)"
e2e_check "the folder's lock file is gone" test ! -e "$FOLDER/pironea.lock"

# ---------------------------------------------------------------------------------------------
# A folder the program cannot write: one message at start, then the program runs on.

cp "$E2E_WORK/unpacked/pironea.exe" "$READ_ONLY/"
if ! mount --bind "$READ_ONLY" "$READ_ONLY" || ! mount -o remount,bind,ro "$READ_ONLY"; then
    e2e_fail "making the program's folder read-only"
fi
# The folder takes none of the harness's files either: the program is started from here.
# shellcheck disable=SC2016 # expanded by the child's shell
e2e_spawn program-read-only bash -c 'cd "$1" && exec wine ./pironea.exe' program "$READ_ONLY"
e2e_wait_until 60 "a message box is shown at start" probe visible pironea
e2e_screenshot "read-only-message"
e2e_check "no other window is shown before it is answered" e2e_not probe visible "$CAPTION"
xdotool key Return
e2e_wait_until 60 "then the program runs on" probe visible "$CAPTION"
e2e_check "the message is gone" e2e_not probe visible pironea
e2e_check "and the folder stays as it was" test "$(find "$READ_ONLY" -mindepth 1 | wc -l)" -eq 1
e2e_stop program-read-only

e2e_done
