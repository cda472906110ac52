#!/bin/bash
# The end-to-end harness proves itself without the program: the private network, the check
# server in each of its modes, and the desktop with a small tray program of our own standing in
# for the real one (e2e_tray_probe: an icon, a window, the clipboard, Escape to end).
# shellcheck disable=SC2317 # the checks below are called through e2e_check
source "$(dirname "$0")/harness.sh"
e2e_enter_namespace "$@"

CAPTION="ピロネア ver1.6.0.0"
COM_URL=http://checkip.dyndns.com/cgi-bin/check_ip.cgi
ORG_URL=http://checkip.dyndns.org/
BODY=$E2E_WORK/body

page() { printf '%s' "<html><head><title>Current IP Check</title></head><body>Current IP Address: $1</body></html>"; }

# fetch URL [CURL OPTIONS...]: the answer's bytes into BODY; returns curl's exit code.
fetch() {
    local url=$1
    shift
    : >"$BODY"
    curl -s --noproxy '*' -A CIPAddress -o "$BODY" "$@" "$url"
}

serves() { fetch "$1" && [[ $(<"$BODY") == "$(page "$2")" ]]; }

first_address_of() { getent ahostsv4 "$1" | awk '{print $1; exit}'; }

# ---------------------------------------------------------------------------------------------
# The private network

e2e_check "loopback is the only interface" test "$(ip -o link show | awk -F': ' '{print $2}')" = lo
e2e_check "no route leads off the machine" bash -c '! ip route get 203.0.113.1 && ! ip route get 8.8.8.8' 2>/dev/null
for host in "${E2E_CHECK_HOSTS[@]}"; do
    e2e_check "$host resolves to 127.0.0.1" test "$(first_address_of "$host")" = 127.0.0.1
done
e2e_check "the host's own name resolves to $E2E_LOCAL_ADDRESS" \
    test "$(first_address_of "$(hostname)")" = "$E2E_LOCAL_ADDRESS"
e2e_unmap_check_hosts
e2e_check "unmapped check hosts do not resolve" e2e_not getent ahostsv4 checkip.dyndns.com
e2e_map_check_hosts

# ---------------------------------------------------------------------------------------------
# The check server

e2e_start_check_server 203.0.113.7
e2e_check "the .com check URL serves the page" serves "$COM_URL" 203.0.113.7
e2e_check "the .org check URL serves the page" serves "$ORG_URL" 203.0.113.7
e2e_set_address 198.51.100.20
e2e_check "a new address in the control file is served at once" serves "$COM_URL" 198.51.100.20
e2e_check "each request is logged with its host and user agent" \
    test "$(cut -f 2,3 "$E2E_CHECK_REQUESTS" | sort | uniq -c | awk '{print $1, $2, $3}' | tr '\n' ' ')" \
    = "2 checkip.dyndns.com CIPAddress 1 checkip.dyndns.org CIPAddress "

body_size() { stat -c %s "$BODY"; }
body_empty() { ((!$(body_size))); }
head_without_body() { [[ $(head -c 15 "$BODY") == "HTTP/1.1 200 OK" && $(tail -c 4 "$BODY" | od -An -tx1) == " 0d 0a 0d 0a" ]]; }
page_cut_short() { (($(body_size) < ${#PAGE})) && [[ $(page 198.51.100.20) == "$(<"$BODY")"* ]]; }
head_and_page_cut_short() { grep -q '^HTTP/1.1 200 OK' "$BODY" && (($(body_size) < 200 + ${#PAGE})); }
megabyte_from_the_page() { (($(body_size) == 1048576)) && [[ $(head -c ${#PAGE} "$BODY") == "$PAGE" ]]; }
zero_bytes() { (($(body_size) == 1024)) && (($(tr -d '\0' <"$BODY" | wc -c) == 0)); }
invalid_cp932() { [[ $(e2e_hex_of_file "$BODY") == *81fdfeff$(e2e_hex_of_text 198.51.100.20)82* ]]; }

PAGE=$(page 198.51.100.20)

# fault MODE CURL-EXIT CHECK [CURL OPTIONS...]: the server misbehaves as the mode says.
fault() {
    local mode=$1 expected=$2 check=$3
    shift 3
    e2e_set_mode "$mode"
    fetch "$COM_URL" "$@"
    local code=$?
    e2e_check "mode $mode: curl ends with $expected ($code) and $check" \
        eval "((code == expected)) && $check"
}

fault refuse 7 body_empty
fault silent 28 body_empty --max-time 2
fault head-only 28 head_without_body --max-time 3 -i
fault drip 28 head_and_page_cut_short --max-time 4 -i
fault reset 56 page_cut_short
fault huge 0 megabyte_from_the_page
fault zeros 0 zero_bytes
fault bad-cp932 0 invalid_cp932
fault status-500 22 body_empty --fail
fault redirect-loop 47 body_empty -L --max-redirs 3
e2e_set_mode page
e2e_check "after the faults the page is served again" serves "$ORG_URL" 198.51.100.20

# ---------------------------------------------------------------------------------------------
# The desktop, with the probe standing in for the program

e2e_start_desktop
e2e_install_program "$E2E_TRAY_PROBE"
e2e_launch_program --window "$CAPTION"
PROBE_OUT=$E2E_PROGRAM_DIR/stdout.log
said() { grep -qx "$1" "$PROBE_OUT"; }
said_times() { (($(grep -cx "$1" "$PROBE_OUT") >= $2)); }

e2e_wait_window "$CAPTION" "$E2E_PROGRAM_PID"
WINDOW=$E2E_WINDOW
e2e_wait_tray_icon "$E2E_PROGRAM_PID"
ICON=$E2E_TRAY_ICON
e2e_check "Qt reports a system tray" said "tray available yes"
e2e_check "the window's geometry is read" test "$(e2e_window_geometry "$WINDOW")" != ""
e2e_check "the window has no skip-taskbar state" e2e_not e2e_window_has_state "$WINDOW" _NET_WM_STATE_SKIP_TASKBAR

e2e_screenshot probe-window "$WINDOW"
e2e_check "the window's screenshot is a PNG" \
    test "$(head -c 8 "$E2E_ARTIFACT_DIR/probe-window.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a

e2e_click_close_box "$WINDOW"
e2e_wait_until 30 "the close box reaches the program" said close
e2e_wait_until 30 "the window is hidden" e2e_not e2e_window_mapped "$WINDOW"

POPUPS=$(e2e_popup_count "$ICON")
e2e_click_window "$ICON" 1
e2e_park_pointer
e2e_wait_until 30 "a left click on the icon reaches the program" said "activated trigger"
e2e_wait_until 30 "the window is shown again" e2e_window_mapped "$WINDOW"
e2e_wait_until 30 "a balloon was shown" e2e_popup_appeared "$ICON" "$POPUPS"
e2e_wait_until 30 "the balloon is gone" e2e_no_popup_shown "$ICON"
e2e_click_window "$ICON" 3
e2e_wait_until 30 "a right click on the icon reaches the program" said "activated context"

e2e_restart_tray
e2e_wait_tray_icon "$E2E_PROGRAM_PID"
e2e_click_window "$E2E_TRAY_ICON" 1
e2e_park_pointer
e2e_wait_until 30 "the icon works after the tray restarted" said_times "activated trigger" 2
e2e_wait_until 30 "the window is hidden by the icon" e2e_not e2e_window_mapped "$WINDOW"
e2e_click_window "$E2E_TRAY_ICON" 1
e2e_park_pointer
e2e_wait_until 30 "the window is shown by the icon" e2e_window_mapped "$WINDOW"

e2e_key "$WINDOW" c
e2e_wait_until 30 "a key reaches the window" said copied
e2e_check "the clipboard holds the copied text" test "$(e2e_clipboard)" = "203.0.113.7 ピロネア"

e2e_key "$WINDOW" Escape
e2e_check "Escape ends the program with exit code 0" test "$(e2e_wait_program_end 30)" = 0

printf '%s\r\n' "グローバル" | iconv -f UTF-8 -t CP932 >"$E2E_WORK/cp932.txt"
e2e_check "file bytes compare with hex" e2e_file_is_hex "$E2E_WORK/cp932.txt" "83 4F 83 8D 81 5B 83 6F 83 8B 0D 0A"

e2e_done
