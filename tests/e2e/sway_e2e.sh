#!/bin/bash
# The real program on Wayland: sway, headless, with waybar's tray (a StatusNotifierItem host)
# and dunst, the session run as an unprivileged user. See sni_program.sh.
# shellcheck disable=SC2034 # read by sni_program.sh
E2E_DESKTOP=sway
# shellcheck source=sni_program.sh
source "$(dirname "$0")/sni_program.sh"
