#!/bin/bash
# The real program on X11 with XFCE's panel: Xvfb, openbox and xfce4-panel with its
# notification area only, which owns the StatusNotifierWatcher; dunst shows notifications. See
# sni_program.sh.
# shellcheck disable=SC2034 # read by sni_program.sh
E2E_DESKTOP=xfce
# shellcheck source=sni_program.sh
source "$(dirname "$0")/sni_program.sh"
