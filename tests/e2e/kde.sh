# shellcheck shell=bash
# shellcheck disable=SC2034 # E2E_DESKTOP and the like are read by the scripts that source it
# KDE Plasma 5.27 on Wayland, sourced after sni.sh: KWin draws into an Xvfb (there is no
# /dev/dri here) while its clients speak Wayland; kded5 holds the StatusNotifierWatcher and
# plasmashell is the tray host and the notification server. What the user sees is read from
# KWin, through scripts loaded over its D-Bus interface, and from the Xvfb's screen.

# KWin from a copy of its own: the installed one carries a file capability (cap_sys_resource)
# that the machine's bounding set may lack, and then it cannot even be run.
e2e__kwin_copy() {
    local copy=$E2E_WORK/kwin_wayland
    cp /usr/bin/kwin_wayland "$copy" && chmod 755 "$copy"
    echo "$copy"
}

e2e_start_kde_session() {
    E2E_DESKTOP=kde
    e2e_add_session_user
    e2e_start_display
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    # KWin's scripts print what they find. The session's clients see only Wayland: DISPLAY, the
    # Xvfb, stays the harness's, for screenshots.
    E2E_LAUNCHER=(env -u DISPLAY)
    # shellcheck disable=SC2016 # expanded by the session's shell
    e2e__spawn_session kwin env QT_LOGGING_RULES='kwin_scripting=true' bash -c '
        (env; echo WAYLAND_DISPLAY=wayland-0) >"$XDG_RUNTIME_DIR/session.env"
        exec "$1" --x11-display "$DISPLAY" --socket wayland-0 --width "$2" --height "$3" \
            --no-lockscreen --no-global-shortcuts --no-kactivities' \
        kwin "$(e2e__kwin_copy)" "${E2E_SCREEN%x*}" "${E2E_SCREEN#*x}"
    e2e_wait_until 60 "KWin serves its scripting interface" e2e__kwin_scripting
    # The notifications plasmashell is asked to show, as it takes them from the bus.
    e2e_spawn notify-calls "${E2E_AS_USER[@]}" busctl --user monitor --json=short \
        --match "type=method_call,interface=org.freedesktop.Notifications,member=Notify"
    e2e_spawn kded "${E2E_AS_USER[@]}" "${E2E_LAUNCHER[@]}" kded5
    e2e_wait_until 60 "kded holds the tray's watcher" e2e_bus_name_owned "$E2E_SNI_WATCHER"
}

e2e__kwin_scripting() { e2e_busctl introspect org.kde.KWin /Scripting >/dev/null; }

# e2e_kwin_script JAVASCRIPT: runs a script in KWin; prints what it printed. Each script has a
# name of its own, also when called in a pipeline's subshell.
e2e_kwin_script() {
    local name=e2e-${EPOCHREALTIME/./}-$BASHPID
    local mark="$name:" file id log=$E2E_WORK/logs/kwin.err
    file=$E2E_WORK/$name.js
    printf 'function out(text) { print("%s" + text); }\n%s\n' "$mark" "$1" >"$file"
    chmod 644 "$file"
    id=$(e2e_busctl call org.kde.KWin /Scripting org.kde.kwin.Scripting loadScript ss "$file" "$name" |
        jq -r '.data[0]')
    [[ -n $id && $id != -1 ]] || return 1
    e2e_busctl call org.kde.KWin "/$id" org.kde.kwin.Script run >/dev/null
    local tries=50
    until grep -q -e "$mark" -e "$name.js:.*error" "$log" || ((tries-- == 0)); do sleep 0.1; done
    e2e_busctl call org.kde.KWin /Scripting org.kde.kwin.Scripting unloadScript s "$name" >/dev/null
    grep "$mark" "$log" | sed "s/.*$mark//"
}

# e2e__kwin_windows: every window KWin holds, one a line: "PID SHOWN X Y WIDTH HEIGHT KIND
# TITLE", SHOWN true when the window is on the screen (neither minimised nor hidden), KIND
# "notification" for a notification's popup and "normal" otherwise, the rectangle that of its
# surface (the inside: KWin draws the frame) in screen pixels.
e2e__kwin_windows() {
    e2e_kwin_script 'workspace.clientList().forEach(w => {
        const r = w.bufferGeometry;
        out([w.pid, !w.minimized && !w.hidden, r.x, r.y, r.width, r.height,
             w.notification || w.criticalNotification ? "notification" : "normal", w.caption].join(" "));
    });'
}

# The windows on the desktop other than notifications, as e2e_sway_windows lists them.
e2e_kde_windows() { e2e__kwin_windows | awk '$7 == "normal"' | sed 's/ normal / /'; }

# The notification popups on the screen, one a line: "PID X Y WIDTH HEIGHT".
e2e_kde_popups() { e2e__kwin_windows | awk '$7 == "notification" && $2 == "true" {print $1, $3, $4, $5, $6}'; }

# e2e_kde_close_windows PID [TITLE]: KWin closes the process's windows (so titled), as their
# close buttons would.
e2e_kde_close_windows() {
    e2e_kwin_script "workspace.clientList().filter(w => w.pid == $1 && ('${2:-}' == '' || w.caption == '${2:-}'))
        .forEach(w => w.closeWindow()); out('closed');" >/dev/null
}

# The tray host is plasmashell, which is the notification server too. kded's watcher says a host
# is registered before there is one, so the host is seen by the name it takes.
e2e_kde_start_tray_host() {
    e2e_spawn tray-host "${E2E_AS_USER[@]}" "${E2E_LAUNCHER[@]}" plasmashell
    e2e_wait_until 90 "plasmashell hosts the tray" e2e_kde_host_present
    e2e_wait_until 30 "plasmashell serves notifications" e2e_bus_name_owned org.freedesktop.Notifications
}

e2e_kde_host_present() {
    e2e_busctl call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus ListNames |
        jq -e '[.data[0][] | select(startswith("org.kde.StatusNotifierHost-"))] | length > 0'
}

e2e_kde_stop_tray_host() {
    e2e_stop tray-host
    e2e_wait_until 30 "plasmashell's host name has gone" e2e_not e2e_kde_host_present
    e2e_check "kded's watcher stays" e2e_bus_name_owned "$E2E_SNI_WATCHER"
}

# The notifications plasmashell was given, newest first, one a line: "SUMMARY<TAB>BODY" with the
# body's line ends as spaces.
e2e_kde_notifications() {
    tac "$E2E_WORK/logs/notify-calls.out" | jq -r 'select(.member? == "Notify") | .payload.data
        | "\(.[3])\t\(.[4] | gsub("\n"; " "))"' 2>/dev/null
}
