# shellcheck shell=bash
# shellcheck disable=SC2034 # E2E_SNI_ITEM and the like are results for the caller
# The desktops whose trays speak StatusNotifierItem over D-Bus, sourced after harness.sh:
#
#     e2e_enter_namespace "$@"
#     e2e_start_sway_session        # or: e2e_start_xfce_session
#     e2e_start_tray_host           # waybar, or xfce4-panel with its systray plugin
#     ...
#
# A session has a session bus of its own (dbus-run-session, its socket in XDG_RUNTIME_DIR) and
# dunst as its notification service. The sway session runs as an unprivileged user of the
# namespace (sway refuses root), and so do the program and every command that asks the bus or
# sway (e2e_as_user). E2E_DESKTOP names the desktop: sway or xfce. a11y_e2e.sh takes its
# session user and bus from here too, on openbox (e2e_start_openbox_session) with trayer.

E2E_USER=pironea-e2e
E2E_USER_ID=4711
E2E_AS_USER=()
E2E_SNI_WATCHER=org.kde.StatusNotifierWatcher
E2E_SNI_ITEM_PATH=/StatusNotifierItem

# ---------------------------------------------------------------------------------------------
# The session user and the session bus

# A user known to the namespace only (private passwd and group files), owning the home and the
# runtime folder; E2E_AS_USER then runs a command as that user, the program too.
e2e_add_session_user() {
    e2e__private_file /etc/passwd "$(cat /etc/passwd)
$E2E_USER:x:$E2E_USER_ID:$E2E_USER_ID:pironea e2e:$HOME:/bin/sh"
    e2e__private_file /etc/group "$(cat /etc/group)
$E2E_USER:x:$E2E_USER_ID:"
    chown -R "$E2E_USER_ID:$E2E_USER_ID" "$HOME" "$XDG_RUNTIME_DIR"
    E2E_AS_USER=(setpriv "--reuid=$E2E_USER_ID" "--regid=$E2E_USER_ID" --clear-groups --)
}

# e2e_as_user COMMAND...: the command as the session user (as root when there is none).
e2e_as_user() { "${E2E_AS_USER[@]}" "$@"; }

# A session bus that listens in the runtime folder rather than in the machine's /tmp, and
# starts services (xfconfd) on demand.
e2e__session_bus_config() {
    local file=$E2E_WORK/session-bus.conf
    cat >"$file" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$XDG_RUNTIME_DIR</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    echo "$file"
}

# e2e__spawn_session NAME COMMAND...: the command as the session's first process, with a
# session bus of its own that lives as long as it does. It must write its environment to
# $XDG_RUNTIME_DIR/session.env; the bus address and the display names are taken from there.
e2e__spawn_session() {
    local name=$1
    shift
    e2e_spawn "$name" "${E2E_AS_USER[@]}" dbus-run-session \
        "--config-file=$(e2e__session_bus_config)" -- "$@"
    e2e_wait_until 60 "the session has started ($name)" test -s "$XDG_RUNTIME_DIR/session.env"
    local variable value
    for variable in DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY SWAYSOCK; do
        value=$(sed -n "s/^$variable=//p" "$XDG_RUNTIME_DIR/session.env")
        [[ -n $value ]] && export "$variable=$value"
    done
    e2e_wait_until 30 "the session bus answers" e2e_bus_name_owned org.freedesktop.DBus
    # Every signal of the tray's watchers, for the harness and for the logs.
    e2e_spawn bus-signals "${E2E_AS_USER[@]}" dbus-monitor --session \
        "type='signal',interface='$E2E_SNI_WATCHER'"
    e2e_wait_until 30 "the bus's signals are logged" grep -q NameAcquired "$E2E_WORK/logs/bus-signals.out"
}

# ---------------------------------------------------------------------------------------------
# sway, headless, with Xwayland

e2e_start_sway_session() {
    E2E_DESKTOP=sway
    e2e_add_session_user
    e2e__private_x11_sockets
    local config=$XDG_CONFIG_HOME/sway/config
    mkdir -p "${config%/*}"
    cat >"$config" <<EOF
output HEADLESS-1 resolution ${E2E_SCREEN} position 0 0
xwayland enable
exec env >$XDG_RUNTIME_DIR/session.env.new && mv $XDG_RUNTIME_DIR/session.env.new $XDG_RUNTIME_DIR/session.env
# swaybar's tray, started by hand as an extra host (e2e_start_tray_host extra).
bar {
    id extra
    position top
    swaybar_command true
    tray_output *
}
EOF
    chown -R "$E2E_USER_ID:$E2E_USER_ID" "$XDG_CONFIG_HOME"
    export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
    e2e__spawn_session sway sway --config "$config"
    e2e_wait_until 30 "sway answers on its socket" e2e_as_user swaymsg -t get_version
}

# The windows sway holds, one a line: "PID VISIBLE X Y WIDTH HEIGHT NAME", VISIBLE true or
# false, the rectangle in the layout's pixels (Wayland and Xwayland windows alike).
e2e_sway_windows() {
    e2e_as_user swaymsg -t get_tree 2>/dev/null | jq -r '
        recurse(.nodes[]?, .floating_nodes[]?)
        | select(.pid != null and (.type == "con" or .type == "floating_con"))
        | "\(.pid) \(.visible) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height) \(.name)"'
}

# ---------------------------------------------------------------------------------------------
# XFCE's panel on Xvfb with openbox

# The panel with one plugin, the notification area ("systray"), which hosts XEmbed icons and,
# owning the StatusNotifierWatcher, SNI items. Seeding its settings keeps the panel from asking
# on its first start how it should be set up.
e2e__seed_xfce_panel() {
    local folder=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$folder"
    cat >"$folder/xfce4-panel.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="dark-mode" type="bool" value="false"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=1200;y=780"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="length" type="uint" value="10"/>
      <property name="length-adjust" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
EOF
}

# Xvfb and openbox as e2e_start_display and e2e_start_window_manager set them up, the window
# manager as the session's first process (as the session user where there is one).
e2e_start_openbox_session() {
    e2e_start_display
    # shellcheck disable=SC2016 # expanded by the session's shell
    e2e__spawn_session openbox bash -c 'env >"$XDG_RUNTIME_DIR/session.env"; exec openbox --sm-disable'
    e2e_wait_until 30 "openbox manages the screen" e2e__root_has _NET_SUPPORTING_WM_CHECK
}

e2e_start_xfce_session() {
    E2E_DESKTOP=xfce
    e2e__seed_xfce_panel
    e2e_start_openbox_session
}

# ---------------------------------------------------------------------------------------------
# The tray host: waybar's tray module on sway, XFCE's panel on X11

# waybar's bar along the bottom with the tray as its only module.
e2e__waybar_config() {
    local file=$XDG_CONFIG_HOME/waybar/config
    mkdir -p "${file%/*}"
    cat >"$file" <<'EOF'
{
    "layer": "top",
    "position": "bottom",
    "height": 30,
    "modules-left": [],
    "modules-center": [],
    "modules-right": ["tray"],
    "tray": {"icon-size": 20, "spacing": 4}
}
EOF
    chown -R "$E2E_USER_ID:$E2E_USER_ID" "$XDG_CONFIG_HOME"
    echo "$file"
}

# e2e_start_tray_host [NAME]: the desktop's tray host, or with a NAME an extra host beside
# it that leaves the watcher where it is: swaybar's tray on sway (a second waybar would take
# the watcher over), the StatusNotifier plugin in XFCE's running panel (the systray plugin is
# one to a screen). Returns once the host has registered: the first by the watcher saying so,
# an extra one by the host name it takes or the signal it sends (neither watcher tells of it).
e2e_start_tray_host() {
    local name=${1:-tray-host} hosts
    hosts=$(e2e__host_marks)
    case $E2E_DESKTOP:$name in
    sway:tray-host) e2e_spawn "$name" "${E2E_AS_USER[@]}" waybar --config "$(e2e__waybar_config)" ;;
    sway:*) e2e_spawn "$name" "${E2E_AS_USER[@]}" swaybar --bar_id extra ;;
    xfce:tray-host) e2e_spawn "$name" "${E2E_AS_USER[@]}" xfce4-panel --disable-wm-check ;;
    xfce:*) e2e_spawn "$name" "${E2E_AS_USER[@]}" xfce4-panel --add=sntray ;;
    esac
    if [[ $name == tray-host ]]; then
        e2e_wait_until 60 "the tray host has registered" e2e__sni_host_registered
    else
        e2e_wait_until 60 "the extra tray host has registered ($name)" \
            e2e__host_marks_more_than "$hosts"
    fi
}

e2e__sni_host_registered() { [[ $(e2e__watcher_property IsStatusNotifierHostRegistered) == true ]]; }

# The marks hosts leave on the bus: the names they take (org.kde.StatusNotifierHost-...) and
# the StatusNotifierHostRegistered signals sent so far, by anyone.
e2e__host_marks() {
    local names signals
    names=$(e2e_busctl call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus ListNames |
        jq '[.data[0][] | select(startswith("org.kde.StatusNotifierHost-"))] | length')
    signals=$(grep -c 'member=StatusNotifierHostRegistered$' "$E2E_WORK/logs/bus-signals.out")
    echo $((names + signals))
}
e2e__host_marks_more_than() { (($(e2e__host_marks) > $1)); }

e2e_stop_tray_host() {
    e2e_stop "${1:-tray-host}"
    e2e_wait_until 30 "the tray's watcher has gone" e2e_not e2e_bus_name_owned "$E2E_SNI_WATCHER"
}

# ---------------------------------------------------------------------------------------------
# The session bus: names, the watcher, the program's item and its menu

# e2e_busctl ARGUMENTS...: busctl on the session bus, as the session user, JSON output.
e2e_busctl() { e2e_as_user busctl --user --json=short "$@" 2>/dev/null; }

e2e_bus_name_owned() {
    [[ $(e2e_busctl call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus \
        NameHasOwner s "$1" | jq -r '.data[0]') == true ]]
}

# e2e__watcher_property NAME: a property of the watcher as JSON data.
e2e__watcher_property() {
    e2e_busctl get-property "$E2E_SNI_WATCHER" /StatusNotifierWatcher "$E2E_SNI_WATCHER" "$1" |
        jq -c '.data'
}

# The items registered with the watcher, one a line, as the watcher names them.
e2e_sni_registered_items() { e2e__watcher_property RegisteredStatusNotifierItems | jq -r '.[]?'; }

# The bus name of a registered item: the watcher writes "NAME/PATH", GNOME's "NAME@/PATH".
e2e__item_service() {
    local service=${1%%/*}
    echo "${service%@}"
}

# e2e_bus_name_pid NAME: the process that owns the name.
e2e_bus_name_pid() {
    e2e_busctl call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus \
        GetConnectionUnixProcessID s "$1" | jq -r '.data[0]'
}

# e2e_sni_items_of PID: how many items of the process the watcher lists.
e2e_sni_items_of() {
    local item count=0
    for item in $(e2e_sni_registered_items); do
        [[ $(e2e_bus_name_pid "$(e2e__item_service "$item")") == "$1" ]] && count=$((count + 1))
    done
    echo "$count"
}

# e2e_sni_item_of PID: the bus name of the process's item registered with the watcher, if any.
e2e_sni_item_of() {
    local item service
    for item in $(e2e_sni_registered_items); do
        service=$(e2e__item_service "$item")
        [[ $(e2e_bus_name_pid "$service") == "$1" ]] && echo "$service" && return 0
    done
    return 1
}

# e2e_wait_sni_item PID [SECONDS]: waits until the process's item is registered with the
# watcher, then sets E2E_SNI_ITEM to its bus name.
e2e_wait_sni_item() {
    e2e_wait_until "${2:-60}" "process $1 has an item registered with the tray's watcher" \
        e2e_sni_item_of "$1"
    E2E_SNI_ITEM=$(e2e_sni_item_of "$1")
}

# e2e_sni_property ITEM NAME: a property of the item, as JSON data.
e2e_sni_property() {
    e2e_busctl get-property "$1" "$E2E_SNI_ITEM_PATH" org.kde.StatusNotifierItem "$2" | jq -c '.data'
}

# e2e_sni_tooltip ITEM: the title of the item's tooltip, then its text.
e2e_sni_tooltip() { e2e_sni_property "$1" ToolTip | jq -r '.[2], .[3]'; }

# e2e_sni_call ITEM METHOD [SIGNATURE ARGUMENTS...]: a method of the item, as the host calls it.
e2e_sni_call() {
    local item=$1 method=$2
    shift 2
    e2e_busctl call "$item" "$E2E_SNI_ITEM_PATH" org.kde.StatusNotifierItem "$method" "$@" >/dev/null
}

# e2e_sni_activate ITEM: a left click on the item, as the host tells it (Activate at 0, 0).
e2e_sni_activate() { e2e_sni_call "$1" Activate ii 0 0; }

# e2e_sni_menu_path ITEM: the object path of the item's exported menu; nothing when it has
# none (Qt's "/NO_DBUSMENU").
e2e_sni_menu_path() {
    local path
    path=$(e2e_sni_property "$1" Menu | jq -r '.')
    [[ -n $path && $path != /NO_DBUSMENU ]] && echo "$path"
}

# e2e_sni_menu_items ITEM: the visible entries of the item's menu, one a line: "ID LABEL" as
# the host shows it (the mnemonic as an underscore), separators left out.
e2e_sni_menu_items() {
    local path
    path=$(e2e_sni_menu_path "$1") || return 1
    e2e_busctl call "$1" "$path" com.canonical.dbusmenu AboutToShow i 0 >/dev/null
    e2e_busctl call -- "$1" "$path" com.canonical.dbusmenu GetLayout iias 0 -1 0 | jq -r '
        .data[1][2][] | .data | select((.[1].visible.data // true) and (.[1].type.data // "standard") != "separator")
        | "\(.[0]) \(.[1].label.data)"'
}

# e2e_sni_menu_click ITEM LABEL: the host's click on the menu entry so labelled.
e2e_sni_menu_click() {
    local path id
    path=$(e2e_sni_menu_path "$1") || return 1
    id=$(e2e_sni_menu_items "$1" | awk -v label="$2" '{ id = $1; sub(/^[^ ]* /, ""); if ($0 == label) print id }')
    [[ -n $id ]] || return 1
    e2e_busctl call "$1" "$path" com.canonical.dbusmenu Event isvu "$id" clicked s "" 0 >/dev/null
}

# ---------------------------------------------------------------------------------------------
# Notifications: dunst

e2e_start_notifications() {
    e2e_spawn dunst "${E2E_AS_USER[@]}" dunst
    e2e_wait_until 30 "dunst serves notifications" e2e_bus_name_owned org.freedesktop.Notifications
}

# The notifications dunst has shown and put away, newest first, one a line:
# "SUMMARY<TAB>BODY" with the body's line ends as spaces.
e2e_notifications() {
    e2e_as_user dunstctl history 2>/dev/null | jq -r '
        .data[0][] | "\(.summary.data)\t\(.body.data | gsub("\n"; " "))"'
}

# e2e_notification_count SUMMARY: how many notifications so titled dunst has put away.
e2e_notification_count() { e2e_notifications | awk -F '\t' -v s="$1" '$1 == s' | wc -l; }

# ---------------------------------------------------------------------------------------------
# On a failure: what sway, GNOME's shell, KWin, the watcher and dunst tell, into logs/

e2e_desktop_logs() {
    [[ ${E2E_DESKTOP:-} == sway ]] && e2e_as_user swaymsg -t get_tree >"$E2E_WORK/logs/sway-tree.json"
    e2e_busctl introspect "$E2E_SNI_WATCHER" /StatusNotifierWatcher >"$E2E_WORK/logs/watcher.txt"
    e2e_as_user dunstctl history >"$E2E_WORK/logs/notifications.json"
    [[ ${E2E_DESKTOP:-} == gnome ]] &&
        { e2e_gnome_windows && e2e_gnome_notifications; } >"$E2E_WORK/logs/gnome-windows-notifications.txt"
    [[ ${E2E_DESKTOP:-} == kde ]] && e2e__kwin_windows >"$E2E_WORK/logs/kwin-windows.txt"
    return 0
}
