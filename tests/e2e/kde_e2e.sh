#!/bin/bash
# The real program on KDE Plasma 5.27 on Wayland: KWin drawing into an Xvfb, kded's watcher,
# plasmashell's tray and notifications; the session run as an unprivileged user. See
# sni_program.sh.
# shellcheck disable=SC2034 # read by sni_program.sh
E2E_DESKTOP=kde
# shellcheck source=sni_program.sh
source "$(dirname "$0")/sni_program.sh"
