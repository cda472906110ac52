#!/bin/bash
# The real program on GNOME Shell 43, headless on Wayland, with the AppIndicator extension as
# its tray host and the shell's own notifications; the session run as an unprivileged user. See
# sni_program.sh.
# shellcheck disable=SC2034 # read by sni_program.sh
E2E_DESKTOP=gnome
# shellcheck source=sni_program.sh
source "$(dirname "$0")/sni_program.sh"
