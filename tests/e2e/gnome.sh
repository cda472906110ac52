# shellcheck shell=bash
# shellcheck disable=SC2034 # E2E_DESKTOP and the like are read by the scripts that source it
# GNOME Shell 43, headless on Wayland, with its AppIndicator extension as the tray host; sourced
# after sni.sh. The shell is its own notification server. What the user sees is read from the
# shell itself: its Eval (opened by a test extension of ours that turns on the shell's unsafe
# mode) and its Screenshot, which the shell answers only to a caller that owns a name on its
# allow list.

E2E_GNOME_INDICATOR=ubuntu-appindicators@ubuntu.com
E2E_GNOME_PROBE=pironea-e2e-probe@pironea.test
E2E_GNOME_PORTAL=org.freedesktop.impl.portal.desktop.gnome

# Our probe extension: unsafe mode lets Eval run the test's JavaScript inside the shell.
e2e__gnome_probe_extension() {
    local folder=$XDG_DATA_HOME/gnome-shell/extensions/$E2E_GNOME_PROBE
    mkdir -p "$folder"
    cat >"$folder/metadata.json" <<EOF
{"uuid": "$E2E_GNOME_PROBE", "name": "pironea e2e probe", "description": "Eval for the tests",
 "shell-version": ["43"]}
EOF
    cat >"$folder/extension.js" <<'EOF'
const Main = imports.ui.main;
function init() {}
function enable() {
    global.context.unsafe_mode = true;
    // The shell's own banner about unsafe mode would stand in the program's way.
    Main.messageTray.getSources().forEach(source => source.destroy());
}
function disable() {}
EOF
}

# A system bus of the namespace's own that lets everyone do everything and starts nothing, so
# the shell's calls to system services fail at once rather than reach the machine's.
e2e__private_system_bus() {
    mkdir -p /run/dbus
    mount -t tmpfs e2e-dbus /run/dbus || e2e_fail "private /run/dbus"
    local config=$E2E_WORK/system-bus.conf
    cat >"$config" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
    e2e_spawn system-bus dbus-daemon "--config-file=$config" --nofork --nopidfile
    e2e_wait_until 30 "the namespace's system bus answers" test -S /run/dbus/system_bus_socket
}

# The shell on a virtual monitor, with the AppIndicator extension and our probe enabled before
# it starts (their settings go to dconf through the session's bus).
e2e_start_gnome_session() {
    E2E_DESKTOP=gnome
    e2e_add_session_user
    e2e__private_x11_sockets
    # No logind here: with an empty /run/systemd the shell takes its stand-in.
    mkdir -p /run/systemd
    mount -t tmpfs e2e-systemd /run/systemd || e2e_fail "private /run/systemd"
    e2e__private_system_bus
    e2e__gnome_probe_extension
    # The shell's own banner about the lock screen would stand among the program's.
    mkdir -p "$XDG_DATA_HOME/gnome-shell" && touch "$XDG_DATA_HOME/gnome-shell/lock-warning-shown"
    chown -R "$E2E_USER_ID:$E2E_USER_ID" "$HOME"
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    # shellcheck disable=SC2016 # expanded by the session's shell
    e2e__spawn_session gnome-shell bash -c '
        gsettings set org.gnome.shell enabled-extensions "[$1, $2]"
        gsettings set org.gnome.desktop.interface enable-animations false
        gsettings set org.gnome.desktop.notifications show-banners true
        # Ubuntu'"'"'s buttons: the frame then shows minimise and maximise wherever a window allows them.
        gsettings set org.gnome.desktop.wm.preferences button-layout "appmenu:minimize,maximize,close"
        (env; echo WAYLAND_DISPLAY=wayland-0) >"$XDG_RUNTIME_DIR/session.env"
        exec gnome-shell --wayland --headless --virtual-monitor "$3" --wayland-display=wayland-0' \
        gnome "'$E2E_GNOME_INDICATOR'" "'$E2E_GNOME_PROBE'" "$E2E_SCREEN"
    e2e_wait_until 60 "the shell runs our JavaScript" e2e__gnome_eval_works
    # The shell's XWayland, as a GNOME session hands it to its programs.
    DISPLAY=$(e2e_gnome_eval 'imports.gi.GLib.getenv("DISPLAY")' | jq -r '.')
    XAUTHORITY=$(e2e_gnome_eval 'imports.gi.GLib.getenv("XAUTHORITY")' | jq -r '.')
    [[ $DISPLAY == :* && -s $XAUTHORITY ]] || e2e_fail "the shell names no X display (XWayland)"
    export DISPLAY XAUTHORITY
    # The shell starts in its overview; the desktop is what a user then comes to.
    e2e_gnome_eval 'Main.overview.hide(); Main.layoutManager._startingUp' >/dev/null
}

e2e__gnome_eval_works() { [[ $(e2e_gnome_eval '1 + 1') == 2 ]]; }

# e2e_gnome_eval JAVASCRIPT: the value of the expression inside the shell, as JSON text;
# fails when the shell refuses or the script throws.
e2e_gnome_eval() {
    local answer
    answer=$(e2e_busctl call org.gnome.Shell /org/gnome/Shell org.gnome.Shell Eval s "$1") || return 1
    [[ $(jq -r '.data[0]' <<<"$answer") == true ]] || return 1
    jq -r '.data[1]' <<<"$answer"
}

# The windows the shell shows, one a line: "PID SHOWN X Y WIDTH HEIGHT TITLE", SHOWN true when
# the window is on the screen (neither minimised nor hidden), the frame in screen pixels. X11
# windows that bypass the window manager (menus, outlines) are not among them, as on X11.
e2e_gnome_windows() {
    e2e_gnome_eval 'global.get_window_actors().map(a => a.meta_window)
        .filter(w => !w.is_override_redirect()).map(w => {
        const r = w.get_frame_rect();
        return [w.get_pid(), w.showing_on_its_workspace() && !w.minimized, r.x, r.y, r.width,
                r.height, w.get_title()].join(" ");
    })' | jq -r '.[]'
}

# e2e_gnome_window_inside PID TITLE: "X Y WIDTH HEIGHT" of the inside of the process's window so
# titled, without the frame that the shell draws round an X11 window.
e2e_gnome_window_inside() {
    e2e_gnome_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() == $1 && w.get_title() == '$2' && w.showing_on_its_workspace())
        .map(w => w.frame_rect_to_client_rect(w.get_frame_rect()))
        .map(r => [r.x, r.y, r.width, r.height].join(' '))" | jq -r '.[0] // empty'
}

# The banner on screen, if any: "URGENCY<TAB>TITLE<TAB>BODY", the body's line ends as spaces.
e2e_gnome_banner() {
    e2e_gnome_eval 'const b = Main.messageTray._banner;
        const n = b && Main.messageTray._notification;
        n && Main.messageTray._bannerBin.visible ? [n.urgency, n.title, n.bannerBodyText].join("\t") : ""' |
        jq -r '.' | tr '\n' ' ' | sed 's/ $//'
}

# The notifications in the shell's list (its message tray), newest first, one a line:
# "URGENCY<TAB>TITLE<TAB>BODY".
e2e_gnome_notifications() {
    e2e_gnome_eval 'Main.messageTray.getSources().flatMap(s => s.notifications)
        .map(n => [n.urgency, n.title, (n.bannerBodyText || "").replace(/\n/g, " ")].join("\t"))
        .reverse()' | jq -r '.[]'
}

# e2e_gnome_screenshot FILE: the whole screen, taken by the shell for a caller on its allow list
# (a name of the desktop's portal).
e2e_gnome_screenshot() {
    local shot=$E2E_WORK/gnome-screenshot.png
    rm -f "$shot"
    e2e_as_user gjs -c '
        const {Gio, GLib} = imports.gi;
        const bus = Gio.DBus.session;
        bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "RequestName", new GLib.Variant("(su)", [ARGV[0], 4]), null, 0, -1, null);
        bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
            "org.gnome.Shell.Screenshot", "Screenshot", new GLib.Variant("(bbs)", [false, false, ARGV[1]]),
            null, 0, 30000, null);' "$E2E_GNOME_PORTAL" "$shot" && cp "$shot" "$1"
}

# The tray host is the AppIndicator extension: it holds the watcher and hosts the items.
e2e_gnome_start_tray_host() {
    e2e_as_user gnome-extensions enable "$E2E_GNOME_INDICATOR"
    e2e_wait_until 60 "the AppIndicator extension holds the tray's watcher" \
        e2e_bus_name_owned "$E2E_SNI_WATCHER"
}

e2e_gnome_stop_tray_host() { e2e_as_user gnome-extensions disable "$E2E_GNOME_INDICATOR"; }

# e2e_gnome_close_windows PID [TITLE]: the shell closes the process's windows (so titled), as
# their close buttons would.
e2e_gnome_close_windows() {
    e2e_gnome_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() == $1 && ('${2:-}' == '' || w.get_title() == '${2:-}'))
        .forEach(w => w.delete(global.get_current_time()))" >/dev/null
}
