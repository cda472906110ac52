# shellcheck shell=bash
# The real program on a desktop whose tray speaks StatusNotifierItem (E2E_DESKTOP: sway, xfce,
# gnome or kde), sourced by sway_e2e.sh, xfce_e2e.sh, gnome_e2e.sh and kde_e2e.sh: a hidden
# start, its item, tooltip and
# notifications, Activate, the tray host gone and back, an extra host, the item's menu with
# the version box, and an end through the menu. The host's part (clicks, the menu) is played on
# the item over D-Bus, as the host itself does it. Runs for about a minute: the change needs
# the tick 30 s after the first.
# shellcheck disable=SC2317,SC2119 # checks called through e2e_check; functions without arguments
# shellcheck source=harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
# shellcheck source=program.sh
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
# shellcheck source=sni.sh
source "$(dirname "${BASH_SOURCE[0]}")/sni.sh"
# shellcheck source=gnome.sh
source "$(dirname "${BASH_SOURCE[0]}")/gnome.sh"
# shellcheck source=kde.sh
source "$(dirname "${BASH_SOURCE[0]}")/kde.sh"
case ${E2E_DESKTOP:-} in
sway) e2e_require sway swaymsg waybar grim ;;
xfce) e2e_require Xvfb openbox xfce4-panel xfconf-query xdotool ;;
gnome) e2e_require gnome-shell gnome-extensions gjs plasmawindowed convert ;;
kde) e2e_require Xvfb kwin_wayland kded5 plasmashell plasmawindowed import convert ;;
*) e2e_fail "no such desktop: ${E2E_DESKTOP:-}" ;;
esac
e2e_require dbus-run-session dbus-monitor busctl jq dunst dunstctl setpriv
e2e_enter_namespace "$@"

CAPTION=$E2E_CAPTION
FIRST_GLOBAL=203.0.113.7
SECOND_GLOBAL=198.51.100.20
LOCAL=$E2E_LOCAL_ADDRESS
BALLOON_TITLE="IP Address"
MENU_ITEMS=$'バージョン(_V)\n終了(_X)'
HIDDEN_START_SETTINGS=$'[FRAME]\r\nFIRSTHIDEWINDOW=1\r\nALPHAFLG=0\r\nALPHAVALUE=50\r\nHIDEWINDOWBYONMOUSE=0\r\n'

# The windows a Wayland desktop holds, one a line: "PID VISIBLE X Y WIDTH HEIGHT NAME".
desktop_windows() { "e2e_${E2E_DESKTOP}_windows"; }

# in_sight TITLE: a window of the program so named lies on the screen.
in_sight() {
    case $E2E_DESKTOP in
    sway | gnome | kde)
        desktop_windows | awk -v pid="$PID" -v title="$1" -v screen="$E2E_SCREEN" '
            BEGIN { split(screen, size, "x") }
            { name = $0; for (i = 1; i <= 6; i++) sub(/^[^ ]* /, "", name) }
            $1 == pid && $2 == "true" && name == title && $3 + $5 > 0 && $4 + $6 > 0 &&
                $3 < size[1] && $4 < size[2] { found = 1 }
            END { exit !found }'
        ;;
    xfce)
        local window
        for window in $(e2e_find_windows "$1" "$PID"); do
            e2e_window_out_of_sight "$window" || return 0
        done
        return 1
        ;;
    esac
}

window_in_sight() { in_sight "$CAPTION"; }
window_out_of_sight() { e2e_not window_in_sight; }
# The version box bears the program's name.
version_box_in_sight() { in_sight pironea; }

# The program's top-level windows on the screen other than the main window, one a line; menus
# that pop up at the cursor on X11 are not among them.
other_windows() {
    case $E2E_DESKTOP in
    sway | gnome | kde)
        desktop_windows | awk -v pid="$PID" '$1 == pid && $2 == "true"' | cut -d ' ' -f 7- |
            grep -vxF "$CAPTION"
        ;;
    xfce)
        local window
        for window in $(e2e_shown_windows "$PID"); do
            [[ $(xdotool getwindowname "$window") == "$CAPTION" ]] || echo "$window"
        done
        ;;
    esac
}
no_other_window() { [[ -z $(other_windows) ]]; }

# watch_other_windows SECONDS: notes in other-seen whether another window of the program came
# into sight meanwhile.
watch_other_windows() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    while ((${EPOCHREALTIME/./} < deadline)); do
        no_other_window || other_windows >>"$E2E_WORK/other-seen"
        sleep 0.1
    done
}

no_other_window_seen() {
    [[ -s $E2E_WORK/other-seen ]] || return 0
    e2e_log "seen: $(sort -u "$E2E_WORK/other-seen" | tr '\n' ' ')"
    return 1
}

close_other_windows() {
    case $E2E_DESKTOP in
    sway) e2e_as_user swaymsg "[pid=$PID] kill" >/dev/null ;;
    xfce) xdotool key Escape ;;
    gnome | kde) "e2e_${E2E_DESKTOP}_close_windows" "$PID" ;;
    esac
}

close_version_box() {
    case $E2E_DESKTOP in
    sway) e2e_as_user swaymsg "[pid=$PID title=\"^pironea\$\"] kill" ;;
    xfce) e2e_key "$(e2e_find_windows pironea "$PID" | head -n 1)" Return ;;
    gnome | kde) "e2e_${E2E_DESKTOP}_close_windows" "$PID" pironea ;;
    esac
}

# The tooltip as the host shows it: its title and text, one after the other.
tooltip() { e2e_sni_tooltip "$ITEM" | sed '/^$/d'; }
tooltip_names() {
    local text
    text=$(tooltip)
    [[ $(head -n 1 <<<"$text") == "$CAPTION"* && $text == *"GlobalIP:$1"* &&
        $text == *"LocalIP:$2"* ]]
}

# The notifications shown so far, newest first, one a line: "SUMMARY<TAB>BODY": dunst's history,
# GNOME's list, the Notify calls plasmashell took.
shown_notifications() {
    case $E2E_DESKTOP in
    gnome) e2e_gnome_notifications | cut -f 2- ;;
    kde) e2e_kde_notifications ;;
    *) e2e_notifications ;;
    esac
}

# notified GLOBAL: a notification titled "IP Address" naming both addresses has been shown.
notified() {
    shown_notifications | grep -qxF "$BALLOON_TITLE"$'\t'"GlobalIP:$1 LocalIP:$LOCAL"
}

# Every notification shown has been put away into the history, where it is counted (GNOME's
# list and KDE's calls have them at once).
notifications_settled() {
    [[ $E2E_DESKTOP == gnome || $E2E_DESKTOP == kde ]] && return 0
    [[ $(e2e_as_user dunstctl count displayed) == 0 && $(e2e_as_user dunstctl count waiting) == 0 ]]
}

balloons() { shown_notifications | awk -F '\t' -v s="$BALLOON_TITLE" '$1 == s' | wc -l; }

# The notification on the screen: GNOME's banner (not just an entry of its list) titled
# "IP Address", KDE's popup.
popup_shown() {
    case $E2E_DESKTOP in
    gnome) e2e_gnome_banner | cut -f 2 | grep -qxF "$BALLOON_TITLE" ;;
    kde) [[ -n $(e2e_kde_popups) ]] ;;
    esac
}

# The program's window's inside, "X Y WIDTH HEIGHT" in screen pixels.
window_inside() {
    if [[ $E2E_DESKTOP == gnome ]]; then
        e2e_gnome_window_inside "$PID" "$CAPTION" | grep .
        return
    fi
    local x y w h
    read -r x y w h < <(desktop_windows | awk -v pid="$PID" '$1 == pid && $2 == "true"' |
        grep -F " $CAPTION" | head -n 1 | cut -d ' ' -f 3-6)
    [[ -n $h ]] || return 1
    echo "$x" "$y" "$w" "$h"
}

# darkest NAME X Y WIDTH HEIGHT: the darkest grey (0 to 1) of a part of a screenshot.
darkest() {
    convert "$E2E_ARTIFACT_DIR/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray \
        -format '%[fx:minima]' info:
}

# The start-hidden box shows a check mark: the middle of its square, at the left end of the
# control (7 dialog units from the left, 125 down), is not plain white.
hide_box_checked() {
    local x y w h
    read -r x y w h < <(window_inside) || return 1
    e2e_screenshot window-first-shown || return 1
    local box_x=$((x + 7 * w / E2E_DIALOG[0] + 3)) box_y=$((y + 125 * h / E2E_DIALOG[1] - 3))
    awk -v grey="$(darkest window-first-shown "$box_x" "$box_y" 7 7)" 'BEGIN { exit !(grey < 0.5) }'
}

# plain NAME X Y WIDTH HEIGHT: each row of a part of a screenshot is of one colour (nothing is
# drawn there, whatever the colours or a gradient from top to bottom).
plain() {
    local differs
    differs=$(convert "$E2E_ARTIFACT_DIR/$1.png" -crop "${4}x${5}+${2}+${3}" +repage \
        \( +clone -scale "1x${5}!" -scale "${4}x${5}!" \) -compose difference -composite \
        -colorspace gray -format '%[fx:maxima]' info:)
    awk -v differs="$differs" 'BEGIN { exit !(differs < 0.15) }'
}

# The title bar has no buttons but the close button at its right end: the stretch where Qt's
# decoration and the shell's frame put minimise and maximise is plain.
no_minimise_maximise() {
    local x y w
    read -r x y w _ < <(desktop_windows | awk -v pid="$PID" '$1 == pid && $2 == "true"' |
        grep -F " $CAPTION" | head -n 1 | cut -d ' ' -f 3-6)
    plain window-first-shown $((x + w - 120)) $((y + 5)) 85 20
}

start_notifications() { [[ $E2E_DESKTOP == gnome || $E2E_DESKTOP == kde ]] || e2e_start_notifications; }

dunst_shows_one() { (($(e2e_as_user dunstctl count displayed) > 0)); }
visible_window_of_class() { xdotool search --onlyvisible --class "$1" 2>/dev/null | head -n 1; }

# Pictures for the documentation, on XFCE, an X11 desktop: the change comes while the window is
# shown, with its notification; then the panel's menu of the item. The window is hidden again,
# as the run has it.
pictures_of_a_change() {
    e2e_sni_activate "$ITEM"
    e2e_wait_until 30 "Activate shows the window for the pictures" window_in_sight
    e2e_wait_window "$CAPTION" "$PID"
    e2e_set_address "$SECOND_GLOBAL"
    e2e_wait_until 90 "the change's notification is on the screen" dunst_shows_one
    e2e_picture xfce-notification-of-a-change "$(visible_window_of_class dunst)"
    e2e_wait_until 30 "the change is recorded" e2e_has_log_lines 2
    e2e_picture xfce-window-with-history "$E2E_WINDOW"
    local panel x y w h
    panel=$(e2e_window_frame "$(visible_window_of_class xfce4-panel)")
    read -r x y w h < <(e2e_window_geometry "$panel")
    # The icon is the panel's first item, a square as high as the panel.
    e2e_click_at $((x + h / 2)) $((y + h / 2)) 3
    # The panel draws the menu, perhaps from a client of its plugin's own.
    e2e_picture_of_popup xfce-tray-menu "" 10 "$panel"
    xdotool key Escape
    e2e_park_pointer
    e2e_sni_activate "$ITEM"
    e2e_wait_until 30 "Activate hides the window after the pictures" window_out_of_sight
}

start_tray_host() {
    case $E2E_DESKTOP in
    gnome | kde) "e2e_${E2E_DESKTOP}_start_tray_host" ;;
    *) e2e_start_tray_host ;;
    esac
}

# An extra host beside the first: on GNOME and KDE Plasma's system tray in a window of its own
# (Qt 5 takes Wayland on GNOME only when told).
start_extra_tray_host() {
    case $E2E_DESKTOP in
    gnome | kde)
        local hosts
        hosts=$(e2e__host_marks)
        e2e_spawn extra-tray-host "${E2E_AS_USER[@]}" env QT_QPA_PLATFORM=wayland \
            "${E2E_LAUNCHER[@]}" plasmawindowed org.kde.plasma.systemtray
        e2e_wait_until 60 "the extra tray host has registered (Plasma's system tray)" \
            e2e__host_marks_more_than "$hosts"
        ;;
    *) e2e_start_tray_host extra-tray-host ;;
    esac
}

# The tray host exits: GNOME's extension is turned off (the watcher goes with it), KDE's
# plasmashell ends (kded's watcher stays).
stop_tray_host() {
    case $E2E_DESKTOP in
    gnome)
        e2e_gnome_stop_tray_host
        e2e_wait_until 30 "the tray's watcher has gone" e2e_not e2e_bus_name_owned "$E2E_SNI_WATCHER"
        ;;
    kde) e2e_kde_stop_tray_host ;;
    *) e2e_stop_tray_host ;;
    esac
}

menu_labels() { e2e_sni_menu_items "$ITEM" | cut -d ' ' -f 2-; }

# Waiting for the end, while noting whether the window ever came into sight meanwhile.
ended_unseen() {
    window_out_of_sight || echo shown >>"$E2E_WORK/window-seen"
    e2e_program_ended
}

stderr_empty() { test ! -s "$E2E_PROGRAM_DIR/stderr.log"; }

# ---------------------------------------------------------------------------------------------
# A hidden start on the desktop

e2e_start_check_server "$FIRST_GLOBAL"
"e2e_start_${E2E_DESKTOP}_session"
start_notifications
start_tray_host
e2e_install_program "${E2E_PIRONEA:-}"
printf '%s' "$HIDDEN_START_SETTINGS" >"$E2E_PROGRAM_DIR/appini.ini"
# The session user's own, as a file of a folder of their own is.
chown "$E2E_USER_ID:$E2E_USER_ID" "$E2E_PROGRAM_DIR/appini.ini"
e2e_launch_program
PID=$E2E_PROGRAM_PID

e2e_wait_sni_item "$PID"
ITEM=$E2E_SNI_ITEM
e2e_check "the tooltip's first line is the caption" test "$(tooltip | head -n 1)" = "$CAPTION"
e2e_wait_requests 1 60
e2e_wait_until 30 "the first tick records a line" e2e_has_log_lines 1
e2e_check "with FIRSTHIDEWINDOW=1 the window stays out of sight" window_out_of_sight
if [[ $E2E_DESKTOP == gnome || $E2E_DESKTOP == kde ]]; then
    e2e_wait_until 15 "the notification pops up on the screen" popup_shown &&
        sleep 3 && e2e_check "the notification is still on the screen 3 s on" popup_shown
fi
e2e_wait_until 30 "a notification \"$BALLOON_TITLE\" names both addresses" notified "$FIRST_GLOBAL"
e2e_check "the tooltip names both addresses" tooltip_names "$FIRST_GLOBAL" "$LOCAL"

e2e_sni_activate "$ITEM"
watch_other_windows 1 # the animation, if any, and time to spare
e2e_wait_until 30 "Activate shows the window" window_in_sight
if [[ $E2E_DESKTOP == gnome || $E2E_DESKTOP == kde ]]; then
    e2e_check "the start-hidden box shows the setting on a first start" hide_box_checked
fi
[[ $E2E_DESKTOP == gnome ]] &&
    e2e_check "the title bar has no minimise or maximise button" no_minimise_maximise
e2e_check "no other window of the program comes with the toggle" no_other_window_seen
e2e_sni_activate "$ITEM"
e2e_wait_until 30 "Activate again hides it" window_out_of_sight
sleep 1

# Two Activates at once, the second during the first one's animation: whether the second is
# dropped or follows, what is on screen is what the next Activate turns round.
e2e_sni_activate "$ITEM"
e2e_sni_activate "$ITEM"
sleep 2 # both toggles and their animations done
if window_in_sight; then
    e2e_sni_activate "$ITEM"
    e2e_wait_until 30 "after two quick Activates the window shown is hidden by the next" \
        window_out_of_sight
else
    e2e_sni_activate "$ITEM"
    e2e_wait_until 30 "after two quick Activates the window hidden is shown by the next" \
        window_in_sight
    e2e_sni_activate "$ITEM"
    e2e_wait_until 30 "and hidden by the one after" window_out_of_sight
fi

# ---------------------------------------------------------------------------------------------
# A change of the global address

[[ $E2E_DESKTOP == xfce ]] && e2e_pictures_asked && pictures_of_a_change
e2e_set_address "$SECOND_GLOBAL"
e2e_wait_requests 2 90
e2e_wait_until 30 "the next tick records the new address" e2e_has_log_lines 2
e2e_wait_until 30 "a notification \"$BALLOON_TITLE\" names the new address" \
    notified "$SECOND_GLOBAL"
e2e_wait_until 10 "the tooltip names the new address" tooltip_names "$SECOND_GLOBAL" "$LOCAL"

# ---------------------------------------------------------------------------------------------
# The tray host gone and back, and an extra host

stop_tray_host
e2e_wait_until 30 "without a tray host the hidden window comes back" window_in_sight
start_tray_host
e2e_wait_sni_item "$PID"
ITEM=$E2E_SNI_ITEM
sleep 1 # time for a second registration that should not come
e2e_check "the new watcher lists the item once" test "$(e2e_sni_items_of "$PID")" = 1
e2e_sni_activate "$ITEM"
e2e_wait_until 30 "with the tray host back Activate hides the window" window_out_of_sight

sleep 2 # the icon added anew may bring the last notification again, as a new taskbar does
e2e_wait_until 30 "every notification has been put away" notifications_settled
BALLOONS=$(balloons)
start_extra_tray_host
sleep 3 # time for a notification that should not come, and for dunst to put it away
e2e_wait_until 30 "every notification has been put away" notifications_settled
e2e_check "an extra tray host brings no notification again" test "$(balloons)" = "$BALLOONS"
e2e_check "the item stays registered" e2e_sni_item_of "$PID"
e2e_check "the window stays out of sight" window_out_of_sight

# ---------------------------------------------------------------------------------------------
# The item's menu

e2e_sni_call "$ITEM" ContextMenu ii $((${E2E_SCREEN%x*} - 10)) $((${E2E_SCREEN#*x} - 10))
sleep 2 # time for a window that should not come
e2e_check "ContextMenu brings no window of the program's own" no_other_window
close_other_windows
e2e_check "the item exports its menu" e2e_sni_menu_path "$ITEM"
e2e_check "the menu holds the version and exit items" test "$(menu_labels)" = "$MENU_ITEMS"
e2e_sni_menu_click "$ITEM" "バージョン(_V)"
e2e_wait_until 30 "the version item shows the version box" version_box_in_sight
close_version_box
e2e_wait_until 30 "the version box closes" e2e_not version_box_in_sight
e2e_sni_menu_click "$ITEM" "終了(_X)"
e2e_wait_until 30 "the menu's exit ends the program" ended_unseen
e2e_check "the window was not shown on the way out" test ! -e "$E2E_WORK/window-seen"
e2e_check "the program wrote nothing on stderr" stderr_empty
e2e_keep_program_files

e2e_done
