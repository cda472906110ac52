#!/usr/bin/env bash
# Installs the built program for a user whose home is a fresh folder, with and without the
# autostart entry, checks what lies where, then uninstalls and checks that only the program's
# settings and log files stay. The home's name holds spaces and the characters that a desktop
# entry's Exec key must escape.
#
# Usage: install_test.sh <build dir> <source dir> <libdir of the install>
set -euo pipefail
build=$1
source=$2
libdir=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export HOME="$root/home \"of\" \$a \`user\` 100%"
unset XDG_CONFIG_HOME
prefix=$HOME/.local
program=$prefix/$libdir/pironea/pironea
menu_entry=$prefix/share/applications/pironea.desktop
icons=$prefix/share/icons/hicolor
autostart_entry=$HOME/.config/autostart/pironea.desktop
installed=("$program" "$menu_entry" "$icons/32x32/apps/pironea.png" "$icons/16x16/apps/pironea.png")

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
install_into_home() { cmake --install "$build" --prefix "$prefix" "$@" >/dev/null; }
# Width x height from a PNG's header chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

# Another program's menu entry, which no step may touch.
mkdir -p "$prefix/share/applications"
echo other >"$prefix/share/applications/other.desktop"

install_into_home
[[ -x "$program" ]] || fail "no program at $program"
[[ "$(png_size "$icons/32x32/apps/pironea.png")" == 32x32 ]] || fail "32x32 icon"
[[ "$(png_size "$icons/16x16/apps/pironea.png")" == 16x16 ]] || fail "16x16 icon"
[[ ! -e "$autostart_entry" ]] || fail "autostart entry without asking for it"
# One quoted argument: \ " ` and $ escaped, then every backslash doubled; % doubled.
exec_line='Exec="'$root'/home \\"of\\" \\$a \\`user\\` 100%%/.local/'$libdir'/pironea/pironea"'
for line in 'Type=Application' 'Name=ピロネア' "$exec_line" 'Icon=pironea' \
    'Categories=Network;Utility;'; do
    grep -qxF -- "$line" "$menu_entry" || fail "menu entry lacks $line"
done
desktop-file-validate --no-hints "$menu_entry" || fail "menu entry is not valid"

install_into_home --component autostart
diff <(cat "$menu_entry" && echo 'X-GNOME-Autostart-enabled=true') "$autostart_entry" ||
    fail "autostart entry is not the menu entry that starts at login"
desktop-file-validate --no-hints "$autostart_entry" || fail "autostart entry is not valid"

# The program has run: its settings and log lie beside it.
printf '[FRAME]\r\nFIRSTHIDEWINDOW=1\r\n' >"${program%/*}/appini.ini"
printf 'a line\r\n' >"${program%/*}/iplogfile.txt"
: >"${program%/*}/pironea.lock"
"$source/scripts/uninstall.sh" >/dev/null
for file in "${installed[@]}" "$autostart_entry" "$prefix/share/pironea"; do
    [[ ! -e "$file" ]] || fail "$file left after the uninstall"
done
[[ "$(ls -A "${program%/*}" | tr '\n' ' ')" == "appini.ini iplogfile.txt " ]] ||
    fail "the program's folder should hold only its settings and log"
[[ "$(cat "${program%/*}/iplogfile.txt")" == $'a line\r' ]] || fail "the log changed"
[[ -f "$prefix/share/applications/other.desktop" ]] || fail "another program's entry went"

# A program that never ran leaves no folder behind.
rm "${program%/*}/appini.ini" "${program%/*}/iplogfile.txt"
install_into_home
"$source/scripts/uninstall.sh" "$prefix" >/dev/null
[[ ! -e "${program%/*}" ]] || fail "empty program folder left"
echo "install and uninstall in $HOME: ok"
