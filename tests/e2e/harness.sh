# shellcheck shell=bash
# shellcheck disable=SC2034 # E2E_WINDOW, E2E_TRAY_ICON and the like are results for the caller
# The end-to-end harness, sourced by each test script:
#
#     source "$(dirname "$0")/harness.sh"
#     source "$(dirname "$0")/program.sh"  # what the runs know of the program: window, log
#     e2e_enter_namespace "$@"      # from here on: private network, hosts file and host name
#     e2e_start_check_server 203.0.113.7
#     e2e_start_desktop             # Xvfb, openbox, trayer
#     ...
#     e2e_done
#
# Inside the namespace only loopback exists; checkip.dyndns.com and checkip.dyndns.org resolve
# to 127.0.0.1, where the check server listens on port 80, and the host's own name resolves to
# E2E_LOCAL_ADDRESS. Nothing leaves the machine. A check that fails ends the script with a
# screenshot and the logs under E2E_ARTIFACTS; exit 77 means the machine cannot host the test
# (under CI=true that is a failure, exit 1).
#
# E2E_KEEP_GOING=1 logs a failed check and goes on; the script then fails at its end.
#
# Programs come from the environment (CTest sets them): E2E_CHECK_SERVER, E2E_TRAY_PROBE,
# E2E_PIRONEA. Screenshots and logs go to E2E_ARTIFACTS/<script name> (E2E_ARTIFACT_DIR).
# E2E_KEEP=1 keeps the scratch folder. Timeouts are generous: the machine may be a loaded
# two-core box.

set -u -o pipefail

E2E_SCRIPT=$(realpath "$0")
E2E_NAME=${E2E_NAME:-$(basename "$E2E_SCRIPT" .sh)}
E2E_ARTIFACT_DIR=$(realpath -m "${E2E_ARTIFACTS:-e2e-artifacts}/$E2E_NAME")
E2E_HOST_NAME=pironea-e2e
E2E_LOCAL_ADDRESS=192.0.2.10
E2E_CHECK_HOSTS=(checkip.dyndns.com checkip.dyndns.org)
E2E_SCREEN=1280x800
E2E_CHECKS=0
declare -A E2E_PIDS=()
E2E_STARTED=() # names, in start order

# ---------------------------------------------------------------------------------------------
# Reporting

e2e_log() {
    local line
    line="$(date +%H:%M:%S) $*"
    echo "$line" >&2
    [[ -n ${E2E_WORK:-} ]] && echo "$line" >>"$E2E_WORK/harness.log"
    return 0
}

e2e_fail() {
    e2e_log "FAILED: $*"
    exit 1
}

E2E_FAILED=()

# A failed check: the end of the script, or with E2E_KEEP_GOING=1 a note for its end.
e2e__check_failed() {
    [[ ${E2E_KEEP_GOING:-} == 1 ]] || e2e_fail "$1"
    e2e_log "FAILED (going on): $1"
    E2E_FAILED+=("$1")
}

# e2e_check DESCRIPTION COMMAND...: the command must succeed.
e2e_check() {
    local what=$1
    shift
    if "$@" >/dev/null; then
        E2E_CHECKS=$((E2E_CHECKS + 1))
        e2e_log "ok - $what"
    else
        e2e__check_failed "$what"
    fi
}

# e2e_wait_until SECONDS DESCRIPTION COMMAND...: polls until the command succeeds.
e2e_wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null; do
        if ((SECONDS >= deadline)); then
            e2e__check_failed "$what (not within ${seconds}s)"
            return 1
        fi
        sleep 0.2
    done
    E2E_CHECKS=$((E2E_CHECKS + 1))
    e2e_log "ok - $what"
}

# e2e_not COMMAND...: succeeds when the command fails.
e2e_not() { ! "$@"; }

e2e_done() {
    if ((${#E2E_FAILED[@]})); then
        e2e_fail "$E2E_NAME: ${#E2E_FAILED[@]} check(s) failed, $E2E_CHECKS passed: $(printf '\n  %s' "${E2E_FAILED[@]}")"
    fi
    e2e_log "$E2E_NAME: all $E2E_CHECKS checks passed"
    exit 0
}

# e2e_cannot_run REASON: the machine cannot host the test: a skip (77), but a failure under CI,
# where every test must run.
e2e_cannot_run() {
    if [[ ${CI:-} == true ]]; then
        echo "$E2E_NAME: FAILED: cannot run under CI: $1" >&2
        exit 1
    fi
    echo "$E2E_NAME: skipped: $1" >&2
    exit 77
}

# e2e_require PROGRAM...: each program must be installed (scripts/packages/test.txt lists them).
e2e_require() {
    local program
    for program in "$@"; do
        command -v "$program" >/dev/null || e2e_cannot_run "$program is not installed"
    done
}

# ---------------------------------------------------------------------------------------------
# The private namespace

# Re-runs the calling script inside new network, mount, host-name and PID namespaces (every
# process started there ends with it), then sets up loopback, the hosts file and the host name.
e2e_enter_namespace() {
    if [[ ${E2E_IN_NAMESPACE:-} != 1 ]]; then
        local unshare=(unshare --net --mount --uts --pid --fork --kill-child --mount-proc)
        [[ $EUID -eq 0 ]] || e2e_cannot_run "a private network namespace needs root"
        "${unshare[@]}" true 2>/dev/null || e2e_cannot_run "unshare cannot make private namespaces here"
        E2E_IN_NAMESPACE=1 exec "${unshare[@]}" -- bash "$E2E_SCRIPT" "$@"
    fi
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/pironea-e2e.XXXXXX")
    # A file system of the namespace's own, gone with it even when the test is killed.
    [[ ${E2E_KEEP:-} == 1 ]] || mount -t tmpfs e2e-work "$E2E_WORK" || e2e_fail "scratch tmpfs"
    mkdir -p "$E2E_WORK/logs" "$E2E_ARTIFACT_DIR"
    trap e2e__cleanup EXIT
    trap 'exit 143' TERM INT
    ip link set lo up || e2e_fail "bringing up loopback"
    # The host's own address, held by the machine as a real host's address would be.
    ip addr add "$E2E_LOCAL_ADDRESS/32" dev lo || e2e_fail "adding $E2E_LOCAL_ADDRESS"
    hostname "$E2E_HOST_NAME" || e2e_fail "setting the host name"
    e2e__private_file /etc/hosts "$(e2e__hosts_text "$E2E_LOCAL_ADDRESS" map)"
    # No name server: a name missing from the hosts file fails at once.
    e2e__private_file /etc/resolv.conf "options timeout:1 attempts:1"
    e2e__private_home
    e2e_log "$E2E_NAME: namespace ready, scratch folder $E2E_WORK"
}

e2e__hosts_text() {
    local local_address=$1 check=$2
    echo "127.0.0.1 localhost"
    echo "::1 localhost"
    [[ $check == map ]] && echo "127.0.0.1 ${E2E_CHECK_HOSTS[*]}"
    echo "$local_address $E2E_HOST_NAME"
}

# e2e__private_file PATH TEXT: PATH shows TEXT inside the namespace only.
e2e__private_file() {
    local copy
    copy="$E2E_WORK/etc/$(basename "$1")"
    mkdir -p "$E2E_WORK/etc"
    printf '%s\n' "$2" >"$copy"
    mount --bind "$copy" "$1" || e2e_fail "bind-mounting $1"
}

# Rewritten in place: the bind mount holds the file, not the name.
e2e__rewrite_hosts() {
    printf '%s\n' "$(e2e__hosts_text "$1" "$2")" >"$E2E_WORK/etc/hosts"
}

# e2e_set_local_address ADDRESS: what the host's own name resolves to from now on.
e2e_set_local_address() {
    E2E_LOCAL_ADDRESS=$1
    e2e__rewrite_hosts "$E2E_LOCAL_ADDRESS" map
}

# The check hosts stop resolving (e2e_map_check_hosts brings them back).
e2e_unmap_check_hosts() { e2e__rewrite_hosts "$E2E_LOCAL_ADDRESS" unmap; }
e2e_map_check_hosts() { e2e__rewrite_hosts "$E2E_LOCAL_ADDRESS" map; }

# A home, XDG folders and a session bus address of their own, so nothing of the machine's
# desktop settings reaches the programs and no desktop service answers them.
e2e__private_home() {
    export HOME=$E2E_WORK/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$E2E_WORK/no-session-bus
    export LANG=${E2E_LANG:-C.UTF-8}
    unset LC_ALL LANGUAGE SESSION_MANAGER XDG_SESSION_TYPE XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# ---------------------------------------------------------------------------------------------
# Processes the harness starts, all ended by the cleanup

# e2e_spawn NAME COMMAND...: starts the command with its output in logs/NAME.out and .err;
# the cleanup ends it.
e2e_spawn() {
    local name=$1
    shift
    "$@" >"$E2E_WORK/logs/$name.out" 2>"$E2E_WORK/logs/$name.err" &
    E2E_PIDS[$name]=$!
    E2E_STARTED+=("$name")
}

# e2e_pid NAME: the process id of a started process.
e2e_pid() { echo "${E2E_PIDS[$1]}"; }

# e2e_at_exit COMMAND...: runs on every way out, in the order added, before the harness ends
# its processes.
E2E_AT_EXIT=()
e2e_at_exit() { E2E_AT_EXIT+=("$*"); }

e2e__alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ $state != Z ]]
}

# e2e_stop NAME: ends a started process, politely first.
e2e_stop() {
    local pid=${E2E_PIDS[$1]:-}
    [[ -n $pid ]] || return 0
    unset "E2E_PIDS[$1]"
    kill -TERM "$pid" 2>/dev/null
    local tries=50
    while e2e__alive "$pid" && ((tries-- > 0)); do sleep 0.1; done
    e2e__alive "$pid" && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# The processes that started ones started in turn (a session bus, services it started on
# demand, Xwayland): the namespace has only those left besides this shell.
e2e__end_the_rest() {
    local entry pid
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        ((pid != $$ && pid != BASHPID)) && kill -KILL "$pid" 2>/dev/null
    done
    sleep 0.2
    return 0
}

e2e__cleanup() {
    local status=$?
    trap - EXIT
    if ((status != 0)); then
        e2e_screenshot "failure-screen" 2>/dev/null
        # What the desktop's own tools tell, where a desktop says (e2e_desktop_logs).
        declare -F e2e_desktop_logs >/dev/null && e2e_desktop_logs 2>/dev/null
    fi
    local i
    for ((i = 0; i < ${#E2E_AT_EXIT[@]}; i++)); do
        eval "${E2E_AT_EXIT[i]}"
    done
    for ((i = ${#E2E_STARTED[@]} - 1; i >= 0; i--)); do
        e2e_stop "${E2E_STARTED[i]}"
    done
    e2e__end_the_rest
    if ((status != 0)); then
        cp -r "$E2E_WORK/logs" "$E2E_WORK/harness.log" "$E2E_ARTIFACT_DIR/" 2>/dev/null
        [[ -n ${E2E_PROGRAM_DIR:-} ]] && e2e_keep_program_files
        e2e_log "$E2E_NAME: failed; logs and screenshots in $E2E_ARTIFACT_DIR"
    fi
    if [[ ${E2E_KEEP:-} == 1 ]]; then
        e2e_log "$E2E_NAME: scratch folder kept: $E2E_WORK"
    else
        cd / && umount "$E2E_WORK" && rmdir "$E2E_WORK"
    fi
    exit "$status"
}

# ---------------------------------------------------------------------------------------------
# The check server

E2E_CHECK_MODES=()

# e2e_start_check_server [ADDRESS]: the check page on 127.0.0.1:80, in mode "page".
e2e_start_check_server() {
    [[ -x ${E2E_CHECK_SERVER:-} ]] || e2e_fail "E2E_CHECK_SERVER names no program"
    mapfile -t E2E_CHECK_MODES < <("$E2E_CHECK_SERVER" --modes)
    E2E_CHECK_CONTROL=$E2E_WORK/check-control
    E2E_CHECK_REQUESTS=$E2E_WORK/logs/check-requests.log
    printf '%s\npage\n' "${1:-203.0.113.7}" >"$E2E_CHECK_CONTROL"
    : >"$E2E_CHECK_REQUESTS"
    e2e_spawn check-server "$E2E_CHECK_SERVER" --port 80 --control "$E2E_CHECK_CONTROL" \
        --log "$E2E_CHECK_REQUESTS"
    e2e_wait_until 30 "the check server listens" e2e__check_server_is listening
}

e2e__check_server_is() {
    [[ $(tail -n 1 "$E2E_WORK/logs/check-server.out" 2>/dev/null) == "$1" ]]
}

# Replaced whole, so the server never reads half a file.
e2e__write_control() {
    printf '%s\n%s\n' "$1" "$2" >"$E2E_CHECK_CONTROL.new"
    mv -f "$E2E_CHECK_CONTROL.new" "$E2E_CHECK_CONTROL"
}

e2e__control_line() { sed -n "${1}p" "$E2E_CHECK_CONTROL"; }

# e2e_set_address TEXT: the address the page shows from the next request on.
e2e_set_address() { e2e__write_control "$1" "$(e2e__control_line 2)"; }

# e2e_set_mode MODE: one of the server's modes (e2e_check_server --modes); returns once the
# server listens again or, for "refuse", has stopped listening.
e2e_set_mode() {
    local mode=$1 known=""
    for known in "${E2E_CHECK_MODES[@]}"; do
        [[ $known == "$mode" ]] && break
    done
    [[ $known == "$mode" ]] || e2e_fail "the check server has no mode \"$mode\""
    e2e__write_control "$(e2e__control_line 1)" "$mode"
    local state=listening
    [[ $mode == refuse ]] && state=refusing
    e2e_wait_until 30 "the check server is $state ($mode)" e2e__check_server_is "$state"
}

# The number of requests the check server has received: one per check cycle of the program.
e2e_request_count() { wc -l <"$E2E_CHECK_REQUESTS"; }

# e2e_wait_requests COUNT SECONDS
e2e_wait_requests() {
    e2e_wait_until "$2" "the check server has had $1 request(s)" e2e__has_requests "$1"
}

e2e__has_requests() { (($(e2e_request_count) >= $1)); }

# ---------------------------------------------------------------------------------------------
# The desktop: Xvfb, a window manager, a tray host, and a watch of windows being mapped

e2e_start_desktop() {
    e2e_start_display
    e2e_start_window_manager
    e2e_start_tray
}

# Xvfb without a lock file, its socket folder private to the namespace (as the abstract
# socket is to the network namespace): no other X server on the machine can clash with it,
# and nothing of it outlives the namespace.
e2e_start_display() {
    e2e__private_x11_sockets
    export DISPLAY=:90
    e2e_spawn xvfb Xvfb "$DISPLAY" -nolock -screen 0 "${E2E_SCREEN}x24" -nolisten tcp -noreset
    e2e_wait_until 30 "Xvfb answers on $DISPLAY" xdpyinfo -display "$DISPLAY"
    e2e_spawn window-maps xev -root -event substructure
}

e2e__private_x11_sockets() {
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 e2e-x11 /tmp/.X11-unix || e2e_fail "private X socket folder"
}

e2e_start_window_manager() {
    e2e_spawn openbox openbox --sm-disable
    e2e_wait_until 30 "openbox manages the screen" e2e__root_has _NET_SUPPORTING_WM_CHECK
}

e2e__root_has() { xprop -root "$1" 2>/dev/null | grep -q '#'; }

# trayer along the bottom right corner, a fixed size, no strut: the work area stays the screen.
e2e_start_tray() {
    e2e_spawn trayer trayer --edge bottom --align right --widthtype pixel --width 200 \
        --heighttype pixel --height 32 --SetDockType true --SetPartialStrut false \
        --transparent false --expand false
    e2e_wait_until 30 "trayer shows its panel" e2e__tray_panel_shown
}

e2e_stop_tray() {
    e2e_stop trayer
    e2e_wait_until 30 "trayer's panel is gone" e2e__no_tray_panel
}

e2e_restart_tray() {
    e2e_stop_tray
    e2e_start_tray
}

# The panel window, into whose sockets trayer embeds the icons.
e2e_tray_panel() {
    xdotool search --classname '^panel$' 2>/dev/null | while read -r id; do
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"trayer"' && echo "$id"
    done | head -n 1
}

e2e__tray_panel_shown() {
    local panel
    panel=$(e2e_tray_panel)
    [[ -n $panel ]] && e2e_window_mapped "$panel"
}

e2e__no_tray_panel() { [[ -z $(e2e_tray_panel) ]]; }

# The icon windows embedded in the tray, one id a line (decimal).
e2e_tray_icons() {
    local panel socket
    panel=$(e2e_tray_panel)
    [[ -n $panel ]] || return 0
    for socket in $(e2e__children "$panel"); do
        e2e__children "$socket"
    done
}

e2e__root_window() { echo $(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p'))); }

# The ids of a window's children, decimal.
e2e__children() {
    xwininfo -children -id "$1" 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r hex; do echo $((hex)); done
}

# e2e_tray_icon_of PID: the embedded icon that the process owns, if any.
e2e_tray_icon_of() {
    local icon
    for icon in $(e2e_tray_icons); do
        [[ $(e2e_window_pid "$icon") == "$1" ]] && e2e_window_mapped "$icon" && echo "$icon"
    done | head -n 1
}

# e2e_wait_tray_icon PID [SECONDS]: waits until the process has an icon in the tray, then
# sets E2E_TRAY_ICON to it.
e2e_wait_tray_icon() {
    e2e_wait_until "${2:-60}" "process $1 has an icon embedded in the tray" \
        e2e_has_tray_icon "$1"
    E2E_TRAY_ICON=$(e2e_tray_icon_of "$1")
}

# e2e_has_tray_icon PID: the process has an icon embedded in the tray.
e2e_has_tray_icon() { [[ -n $(e2e_tray_icon_of "$1") ]]; }

# e2e_click_window WINDOW BUTTON: a click at the middle of the window (1 left, 3 right).
e2e_click_window() {
    local x y w h
    read -r x y w h < <(e2e_window_geometry "$1")
    e2e_click_at $((x + w / 2)) $((y + h / 2)) "$2"
}

# e2e_click_at X Y [BUTTON]: a click at a point of the screen. Clicks are kept a second
# apart, so that two of them never make a double click.
e2e_click_at() {
    e2e_pointer_to "$1" "$2"
    local since=$((${EPOCHREALTIME/./} - E2E_LAST_CLICK))
    ((since < 1000000)) && sleep "0.$(printf '%06d' $((1000000 - since)))"
    e2e_log "click ${3:-1} at ($1, $2)"
    xdotool click "${3:-1}"
    E2E_LAST_CLICK=${EPOCHREALTIME/./}
}
E2E_LAST_CLICK=0

# e2e_pointer_to X Y: moves the pointer and waits until it is there (xdotool's own wait takes
# 15 s when the pointer is there already).
e2e_pointer_to() {
    [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]] || xdotool mousemove --sync "$1" "$2"
}

# Moves the pointer to the top left corner, away from every window and tooltip.
e2e_park_pointer() { e2e_pointer_to 1 1; }

# The popup windows (menus, balloons, tooltips) mapped so far by the client that owns WINDOW.
# Counted from the X server's own reports, so a balloon that lived for a moment is not missed.
e2e_popup_count() { e2e__mapped_popups "$1" | wc -l; }

# The popup windows mapped so far by the client that owns WINDOW (with none given, by any
# client), oldest first, one id a line.
e2e__mapped_popups() {
    local base=$((${1:-0} & ~0x1fffff)) hex
    while read -r hex; do
        [[ -z ${1:-} ]] || (((hex & ~0x1fffff) == base)) && echo "$hex"
    done < <(awk '/^MapNotify/ {getline; if (/override YES/) {sub(/.*window /, ""); sub(/,.*/, ""); print}}' \
        "$E2E_WORK/logs/window-maps.out" 2>/dev/null)
}

# e2e_popup_appeared WINDOW COUNT: more popups were mapped than COUNT (an earlier count).
e2e_popup_appeared() { (($(e2e_popup_count "$1") > $2)); }

e2e_no_popup_shown() { [[ -z $(e2e_shown_popups "$1") ]]; }

# The popup windows of the client that owns WINDOW that are on screen now, one id a line.
e2e_shown_popups() {
    local base=$(($1 & ~0x1fffff)) id
    for id in $(e2e__children "$(e2e__root_window)"); do
        (((id & ~0x1fffff) == base)) || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            e2e_window_mapped "$id" && echo "$id"
    done
}

# ---------------------------------------------------------------------------------------------
# Windows

# e2e_find_windows TITLE [PID]: ids of the windows named exactly TITLE (UTF-8), mapped or not.
e2e_find_windows() {
    local id
    for id in $(xdotool search --name "^$(e2e__regex_quote "$1")\$" 2>/dev/null); do
        [[ -z ${2:-} || $(e2e_window_pid "$id") == "$2" ]] && echo "$id"
    done
}

e2e__regex_quote() { sed 's/[][\.*^$+?(){}|/]/\\&/g' <<<"$1"; }

# e2e_wait_window TITLE [PID] [SECONDS]: waits for a mapped window so named, then sets
# E2E_WINDOW to it.
e2e_wait_window() {
    local title=$1 pid=${2:-} seconds=${3:-60}
    e2e_wait_until "$seconds" "a window \"$title\" is shown" e2e__shown_window "$title" "$pid"
    E2E_WINDOW=$(e2e__shown_window "$title" "$pid")
}

e2e__shown_window() {
    local id
    for id in $(e2e_find_windows "$1" "$2"); do
        if e2e_window_mapped "$id"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

e2e_window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = \([0-9]*\)$/\1/p'; }

e2e_window_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# e2e_window_geometry WINDOW: "X Y WIDTH HEIGHT" of its inside, in screen pixels.
e2e_window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
        END {print x, y, w, h}'
}

# e2e__window_atoms WINDOW PROPERTY: the atoms of a property of the window, one a line.
e2e__window_atoms() {
    xprop -id "$1" "$2" 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ' | tr ',' '\n'
}

# e2e_window_states WINDOW: its _NET_WM_STATE atoms, one a line.
e2e_window_states() { e2e__window_atoms "$1" _NET_WM_STATE; }

e2e_window_has_state() { e2e_window_states "$1" | grep -qx "$2"; }

# e2e_window_allows WINDOW ACTION: the window manager offers the action (_NET_WM_ACTION_...)
# for the window.
e2e_window_allows() { e2e__window_atoms "$1" _NET_WM_ALLOWED_ACTIONS | grep -qx "$2"; }

# e2e_window_motif_hints WINDOW: "FLAGS FUNCTIONS DECORATIONS" of the window's own request to
# the window manager (_MOTIF_WM_HINTS), as hex numbers; nothing when it made none.
e2e_window_motif_hints() {
    xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',' | cut -d ' ' -f 1-3
}

# e2e_window_centred WINDOW [TOLERANCE]: its middle lies within TOLERANCE pixels (default 40,
# room for the frame) of the screen's middle.
e2e_window_centred() {
    local x y w h
    read -r x y w h < <(e2e_window_geometry "$1")
    local dx=$((x + w / 2 - ${E2E_SCREEN%x*} / 2)) dy=$((y + h / 2 - ${E2E_SCREEN#*x} / 2))
    local tolerance=${2:-40}
    ((dx <= tolerance && -dx <= tolerance && dy <= tolerance && -dy <= tolerance))
}

# The window manager's frame around a client window: its ancestor just below the root.
e2e_window_frame() {
    local id=$1 parent root
    root=$(e2e__root_window)
    for (( ; ; )); do
        parent=$(xwininfo -children -id "$id" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
        [[ -n $parent && $((parent)) != "$root" ]] || break
        id=$((parent))
    done
    echo "$id"
}

# e2e_dialog_point WINDOW TEMPLATE-WIDTH TEMPLATE-HEIGHT X Y: the screen point "X Y" of a
# point given in the dialog units of the window's template, whose size in dialog units is
# TEMPLATE-WIDTH x TEMPLATE-HEIGHT: the window's inside is that size in pixels, scaled.
e2e_dialog_point() {
    local x y w h
    read -r x y w h < <(e2e_window_geometry "$1")
    echo $((x + $4 * w / $2)) $((y + $5 * h / $3))
}

# e2e_window_out_of_sight WINDOW: not mapped, or mapped wholly outside the screen.
e2e_window_out_of_sight() {
    e2e_window_mapped "$1" || return 0
    local x y w h
    read -r x y w h < <(e2e_window_geometry "$1")
    ((x + w <= 0 || y + h <= 0 || x >= ${E2E_SCREEN%x*} || y >= ${E2E_SCREEN#*x}))
}

# e2e_shown_windows PID: the process's mapped windows other than popups and tray icons.
e2e_shown_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && echo "$id"
    done
}

# e2e_click_close_box WINDOW: a left click on the close button at the right of the title bar.
e2e_click_close_box() {
    local frame fx fy fw cy
    frame=$(e2e_window_frame "$1")
    read -r fx fy fw _ < <(e2e_window_geometry "$frame")
    read -r _ cy _ < <(e2e_window_geometry "$1")
    local title=$((cy - fy))
    ((title > 4)) || e2e_fail "window $1 has no title bar"
    e2e_click_at $((fx + fw - 1 - title / 2)) $((fy + title / 2)) 1
}

# e2e_start_other_window: another program's window (xmessage), with the focus; sets
# E2E_OTHER_WINDOW to it. `e2e_stop other-window` ends it.
e2e_start_other_window() {
    e2e_spawn other-window xmessage -geometry +20+20 "another program"
    e2e_wait_window xmessage
    E2E_OTHER_WINDOW=$E2E_WINDOW
    xdotool windowactivate --sync "$E2E_OTHER_WINDOW" || e2e_fail "activating the other window"
}

# The window that has the focus, decimal; nothing when none has.
e2e_active_window() { xdotool getactivewindow 2>/dev/null; }

# e2e_key WINDOW KEY...: activates the window, then types the keys (xdotool names: Escape,
# alt+c, Tab, space).
e2e_key() {
    local window=$1
    shift
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers "$@"
}

# ---------------------------------------------------------------------------------------------
# Clipboard, files, screenshots

# The clipboard's text as UTF-8; empty when nobody holds it.
e2e_clipboard() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }

# The bytes of a file as lower-case hex without spaces.
e2e_hex_of_file() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# e2e_hex_of_text TEXT [ENCODING]: TEXT (UTF-8 here) in ENCODING (default CP932) as hex.
e2e_hex_of_text() { printf '%s' "$1" | iconv -f UTF-8 -t "${2:-CP932}" | od -An -v -tx1 | tr -d ' \n'; }

# e2e_file_is_hex FILE HEX: the file holds exactly these bytes (spaces in HEX ignored).
e2e_file_is_hex() {
    local expected=${2// /}
    [[ -f $1 && $(e2e_hex_of_file "$1") == "${expected,,}" ]]
}

# e2e_screenshot_region NAME WINDOW X Y WIDTH HEIGHT: NAME.png of a part of the window's
# inside, in pixels from its top left corner.
e2e_screenshot_region() {
    import -window "$2" -crop "${5}x${6}+${3}+${4}" +repage "$E2E_ARTIFACT_DIR/$1.png"
}

# e2e_images_differ A B: two PNG files under the artefacts (names without .png) differ.
e2e_images_differ() {
    ! compare -metric AE "$E2E_ARTIFACT_DIR/$1.png" "$E2E_ARTIFACT_DIR/$2.png" null: 2>/dev/null
}

# e2e_screenshot NAME [WINDOW]: NAME.png under the artefacts, of the window with its frame,
# or of the screen (on sway and GNOME always the screen).
e2e_screenshot() {
    local file=$E2E_ARTIFACT_DIR/$1.png target=root
    if [[ ${E2E_DESKTOP:-} == sway ]]; then
        e2e_as_user grim - >"$file" || return 1
        e2e_log "screenshot: $file"
        return 0
    fi
    if [[ ${E2E_DESKTOP:-} == gnome ]]; then
        e2e_gnome_screenshot "$file" || return 1
        e2e_log "screenshot: $file"
        return 0
    fi
    [[ -n ${2:-} ]] && target=$(e2e_window_frame "$2")
    import -window "$target" "$file" || return 1
    e2e_log "screenshot: $file"
}

# Pictures for the documentation (scripts/pictures.sh) are taken only when E2E_PICTURES names
# a folder for them, so the test runs spend no time on them.
e2e_pictures_asked() { [[ -n ${E2E_PICTURES:-} ]]; }

# e2e_picture NAME WINDOW...: NAME.png under E2E_PICTURES, the part of the X screen that holds
# the windows with their frames; nothing unless pictures are asked for.
e2e_picture() {
    e2e_pictures_asked || return 0
    e2e__take_picture "$1" "$(e2e__box_of "${@:2}")" || e2e_fail "taking the picture $1"
}

# e2e__box_of WINDOW...: "WIDTHxHEIGHT+X+Y" of the screen that holds the windows and frames.
e2e__box_of() {
    local id x y w h left=1000000 top=1000000 right=0 bottom=0
    for id in "$@"; do
        read -r x y w h < <(e2e_window_geometry "$(e2e_window_frame "$id")")
        [[ -n $h ]] || return 1
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done
    echo "$((right - left))x$((bottom - top))+$left+$top"
}

# e2e__take_picture NAME BOX: that part of the screen as NAME.png under E2E_PICTURES.
e2e__take_picture() {
    [[ -n $2 ]] || return 1
    mkdir -p "$E2E_PICTURES"
    import -window root -crop "$2" +repage "$E2E_PICTURES/$1.png" || return 1
    e2e_log "picture: $E2E_PICTURES/$1.png"
}

# The newest popup of the client that owns WINDOW that is on screen now, leaving out the tiny
# helper windows a toolkit maps off the screen. Read from the map events, so that a balloon
# that lasts a second is found while it lasts.
e2e__newest_popup_shown() {
    local popup x y w h
    for popup in $(e2e__mapped_popups "$1" | tac); do
        e2e_window_mapped "$popup" || continue
        read -r x y w h < <(e2e_window_geometry "$popup")
        ((x >= 0 && y >= 0 && w > 1 && h > 1)) && echo "$popup" && return 0
    done
    return 1
}

# e2e_picture_of_popup NAME OWNER SECONDS [WINDOW...]: waits for a popup (balloon, menu) of the
# client that owns OWNER (of any client when OWNER is "") and takes its picture with the windows
# given; nothing unless pictures are asked for. A balloon may last a second: call it right after
# what brings one.
e2e_picture_of_popup() {
    e2e_pictures_asked || return 0
    local name=$1 owner=$2 popup pid
    e2e_wait_until "$3" "a popup for the picture $name" e2e__newest_popup_shown "$owner"
    popup=$(e2e__newest_popup_shown "$owner")
    pid=$(e2e_window_pid "$popup")
    # Its process held still once it has drawn the popup, so that the popup stays for the picture.
    sleep 0.1
    [[ -n $pid ]] && kill -STOP "$pid"
    e2e_window_mapped "$popup" && e2e_picture "$name" "$popup" "${@:4}"
    local taken=$?
    [[ -n $pid ]] && kill -CONT "$pid"
    ((taken == 0)) || e2e_fail "the popup for the picture $name went too soon"
}

# ---------------------------------------------------------------------------------------------
# The program under test

# e2e_install_program EXECUTABLE [FOLDER]: copies it into FOLDER or a fresh folder,
# E2E_PROGRAM_DIR, where it will keep its files; write files there before e2e_launch_program to
# start with them.
e2e_install_program() {
    [[ -x ${1:-} ]] || e2e_fail "no program to install: ${1:-}"
    E2E_PROGRAM_DIR=${2:-$(mktemp -d "$E2E_WORK/program.XXXX")}
    cp "$1" "$E2E_PROGRAM_DIR/"
    # The program keeps its files beside itself, also when it runs as the session user.
    [[ -n ${E2E_AS_USER[*]:-} ]] && chown "$E2E_USER_ID:$E2E_USER_ID" "$E2E_PROGRAM_DIR"
    E2E_PROGRAM=$E2E_PROGRAM_DIR/$(basename "$1")
}

# e2e_launch_program [ARGUMENTS...]: starts the installed program in its folder on the
# desktop, as the session user where there is one (E2E_AS_USER, sni.sh, which execs it), through
# E2E_LAUNCHER where one is set (wine_e2e.sh: Wine);
# E2E_PROGRAM_PID is its process, its output goes to E2E_PROGRAM_DIR/stdout.log and
# stderr.log, and its exit code to exit-code once it ends.
e2e_launch_program() {
    local dir=$E2E_PROGRAM_DIR name
    name=program-$(basename "$dir")
    e2e_stop_program # an earlier run in the same folder
    rm -f "$dir/exit-code" "$dir/pid"
    # shellcheck disable=SC2016 # expanded by the wrapper's shell
    e2e_spawn "$name-wrapper" bash -c '
        cd "$1" && shift
        "$@" >stdout.log 2>stderr.log &
        echo $! >pid
        wait $!
        echo $? >exit-code' program "$dir" "${E2E_AS_USER[@]}" "${E2E_LAUNCHER[@]}" "$E2E_PROGRAM" "$@"
    e2e_wait_until 30 "the program has started" test -s "$dir/pid"
    E2E_PROGRAM_PID=$(<"$dir/pid")
    # Stopped before its wrapper, which then notes the exit code.
    E2E_PIDS[$name]=$E2E_PROGRAM_PID
    E2E_STARTED+=("$name")
}

e2e_program_ended() { [[ -s $E2E_PROGRAM_DIR/exit-code ]]; }

# e2e_wait_program_end [SECONDS]: waits for the program to end; prints its exit code.
e2e_wait_program_end() {
    e2e_wait_until "${1:-60}" "the program has ended" e2e_program_ended
    cat "$E2E_PROGRAM_DIR/exit-code"
}

e2e_stop_program() {
    local name
    name=program-$(basename "$E2E_PROGRAM_DIR")
    e2e_stop "$name"
    e2e_stop "$name-wrapper"
}

# Keeps the program's files and output beside the screenshots.
e2e_keep_program_files() {
    local target
    target=$E2E_ARTIFACT_DIR/$(basename "$E2E_PROGRAM_DIR")
    mkdir -p "$target"
    find "$E2E_PROGRAM_DIR" -maxdepth 1 -type f ! -perm -u+x -exec cp {} "$target/" \;
}
