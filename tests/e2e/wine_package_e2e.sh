#!/bin/bash
# The Windows distribution under Wine, as Windows itself reads it: the executable's icon group
# and the icons Explorer extracts, its version in Japanese and English (program_probe, through
# ExtractIconExW and GetFileVersionInfoW), the common controls of version 6 loaded by the
# running program (its manifest), the per-user installer's tables, and its round trip: a
# machine-wide install refused, a silent install, the program started from the Start menu
# shortcut's target, an upgrade that keeps the log and the settings, and an uninstall that
# removes the program, its shortcut and its Run value and keeps them too; then an install
# without the start at logon that upgrades keep, silent or double-clicked, until the command
# line asks for it again, and an uninstall that leaves no folder it made; and an upgrade over a
# running copy, which then ends as Restart Manager ends it. About a minute.
#
# The build makes what it checks: E2E_PIRONEA_ZIP and E2E_PIRONEA_MSI (the windows-release
# preset), E2E_PROGRAM_PROBE and E2E_WINE_SHELL_PROBE (the windows preset).
# shellcheck disable=SC2317 # checks called through e2e_check
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/program.sh"

if [[ ${E2E_IN_NAMESPACE:-} != 1 ]]; then
    e2e_require wine wineserver wineboot winepath msibuild msiinfo Xvfb trayer openbox xdotool
    for built in "${E2E_PIRONEA_ZIP:-}" "${E2E_PIRONEA_MSI:-}" "${E2E_PROGRAM_PROBE:-}" \
        "${E2E_WINE_SHELL_PROBE:-}"; do
        [[ -f $built ]] ||
            e2e_fail "$built is missing: build the windows and windows-release presets first"
    done
fi
e2e_enter_namespace "$@"

VERSION=$E2E_PIRONEA_VERSION
UPGRADE_VERSION=99.0.0.0
LATER_VERSION=99.0.1.0
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
UNINSTALL_KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall'

export WINEPREFIX=$E2E_WORK/wineprefix WINEDEBUG=-all
# No Mono or Gecko offer, and no desktop entries made from the Start menu.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"

quiet() { "$@" 2>>"$E2E_WORK/logs/wine.err" | tr -d '\r'; }
probe() { quiet wine "$E2E_PROGRAM_PROBE" "$@"; }
shell_probe() { quiet wine "$E2E_WINE_SHELL_PROBE" "$@" >/dev/null; }
windows_path() { winepath -w "$1" 2>/dev/null; }
unix_path() { winepath -u "$1" 2>/dev/null; }
has_line() { grep -qxF -- "$2" <<<"$1"; }
# msiexec /i|/x <msi> [PROPERTY=VALUE...]: silently.
msiexec() { quiet wine msiexec "$1" "$(windows_path "$2")" "${@:3}" /qn; }
# As a double-click starts it: the full interface, whose UI sequence runs first.
double_click() { quiet timeout 120 wine msiexec /i "$(windows_path "$1")"; }

# The uninstall entry of the product named Pironea: Windows keeps a per-user product's in HKCU,
# Wine in HKLM.
product_entry() {
    local hive
    for hive in HKCU HKLM; do
        quiet wine reg query "$hive\\$UNINSTALL_KEY" /s | awk -v RS= '/DisplayName +REG_SZ +Pironea(\n|$)/'
    done
}
entry_has() { grep -qE "^ +$1 +REG_[A-Z_]+ +$2\$" <<<"$(product_entry)"; }
no_entry() { [[ -z $(product_entry) ]]; }
run_value() { quiet wine reg query "$RUN_KEY" /v pironea; }
no_run_value() { ! run_value | grep -q pironea; }
starts_at_logon() { grep -qF "\"$(windows_path "$INSTALLED/pironea.exe")\"" <<<"$(run_value)"; }
same_file() { cmp -s "$1" "$2"; }
# more_colours <probe's icon lines> <size> <colours>: the image of that size has many more.
more_colours() { (($(sed -n "s/^colours$2 //p" <<<"$1") > 10 * $3)); }

# check_executable <exe>: its icon and version, as the system gives them back.
check_executable() {
    local icon version block
    icon=$(probe icon "$(windows_path "$1")")
    e2e_check "the icon group holds every size Windows shows" \
        has_line "$icon" "sizes 16 20 24 32 40 48 64 256"
    e2e_check "the 256-pixel image is drawn at its size, not the 32-pixel art enlarged" \
        more_colours "$icon" 256 "$(sed -n 's/^colours32 //p' <<<"$icon")"
    e2e_check "ExtractIconExW finds one icon, 32 and 16 pixels" \
        test "$(grep -E '^(icons|large|small) ' <<<"$icon" | tr '\n' ' ')" = "icons 1 large 32 small 16 "
    version=$(probe version "$(windows_path "$1")")
    e2e_check "the fixed version is $VERSION" has_line "$version" "fixed $VERSION"
    for block in 041104b0 040904b0; do
        e2e_check "$block: the file and product versions" has_line "$version" "$block.FileVersion $VERSION"
        e2e_check "$block: the product version" has_line "$version" "$block.ProductVersion $VERSION"
        e2e_check "$block: the product name" has_line "$version" "$block.ProductName ピロネア"
        e2e_check "$block: the copyright" \
            has_line "$version" "$block.LegalCopyright © 2026 pironea project"
    done
    e2e_check "the Japanese description" \
        has_line "$version" "041104b0.FileDescription ピロネア IPアドレス監視"
    e2e_check "the English description" \
        has_line "$version" "040904b0.FileDescription Pironea IP address watcher"
}

new_code() { echo "{$(</proc/sys/kernel/random/uuid)}"; }

# rebuilt_package <msi>: the package built again, as a new product (REBUILT_CODE) and package
# code.
rebuilt_package() {
    REBUILT_CODE=$(new_code)
    cp "$E2E_PIRONEA_MSI" "$1"
    msibuild "$1" -q "UPDATE Property SET Value = '$REBUILT_CODE' WHERE Property = 'ProductCode'" \
        -s "Installation Database" "pironea project" "x64;1041" "$(new_code)" ||
        e2e_fail "making a package built again"
}

# upgrade_package <msi> <version>: the package as a later release would be: built again, a
# higher version, and the versions below it as the ones it replaces (the Upgrade table's
# versions are keys, so its rows are made anew).
upgrade_package() {
    local code
    code=$(msiinfo export "$E2E_PIRONEA_MSI" Property | tr -d '\r' | sed -n 's/^UpgradeCode\t//p')
    rebuilt_package "$1"
    msibuild "$1" \
        -q "UPDATE Property SET Value = '$2' WHERE Property = 'ProductVersion'" \
        -q "DELETE FROM Upgrade WHERE ActionProperty = 'OLDERVERSIONFOUND'" \
        -q "DELETE FROM Upgrade WHERE ActionProperty = 'NEWERVERSIONFOUND'" \
        -q "INSERT INTO Upgrade (UpgradeCode, VersionMin, VersionMax, Attributes, ActionProperty)
            VALUES ('$code', '0.0.0.0', '$2', 256, 'OLDERVERSIONFOUND')" \
        -q "INSERT INTO Upgrade (UpgradeCode, VersionMin, Attributes, ActionProperty)
            VALUES ('$code', '$2', 258, 'NEWERVERSIONFOUND')" ||
        e2e_fail "making the upgrade package"
    [[ $(msiinfo export "$1" Upgrade | grep -c "$2") -eq 2 ]] ||
        e2e_fail "making the upgrade package's Upgrade table"
}

# table <name>: the package's table, its three header lines left out.
table() { msiinfo export "$E2E_PIRONEA_MSI" "$1" | tr -d '\r' | tail -n +4; }

# The folders the package makes in the user's profile, each with the row that removes it when
# it is left empty: a per-user install must not leave them behind.
folders_without_removal() {
    awk -F'\t' 'NR == FNR { parent[$1] = $2; next }
        { removed[$4] = removed[$4] || $3 == "" }
        END {
            for (folder in parent)
                for (up = parent[folder]; up != ""; up = parent[up])
                    if (up == "LocalAppDataFolder" && !removed[folder]) print folder
        }' <(table Directory) <(table RemoveFile)
}

# in_order <sequence> <action>...: the sequence holds each action, in this order.
in_order() {
    awk -F'\t' -v order="${*:2}" '{ at[$1] = $3 }
        END {
            n = split(order, action, " ")
            for (i = 1; i <= n; ++i)
                if (!(action[i] in at) || (i > 1 && at[action[i - 1]] >= at[action[i]])) exit 1
        }' <(table "$1")
}

no_programs_folder() { test ! -e "$LOCAL_APP_DATA/Programs"; }

# ---------------------------------------------------------------------------------------------
# The installer's tables

e2e_check "every folder the installer makes in the profile is removed when empty" \
    test -z "$(folders_without_removal)"
for sequence in InstallUISequence InstallExecuteSequence; do
    e2e_check "$sequence takes the remembered start at logon before costing" in_order \
        "$sequence" AppSearch TakeLastStartAtLogon LeaveOutStartAtLogon CostFinalize
done
e2e_check "an upgrade removes the old version before it installs" in_order \
    InstallExecuteSequence InstallValidate RemoveExistingProducts InstallInitialize

e2e_start_check_server 203.0.113.7
e2e_start_desktop
wineboot --init >"$E2E_WORK/logs/wineboot.out" 2>&1 || e2e_fail "making the Wine prefix"

# ---------------------------------------------------------------------------------------------
# The executable, as the zip carries it

mkdir "$E2E_WORK/unpacked"
(cd "$E2E_WORK/unpacked" && cmake -E tar xf "$E2E_PIRONEA_ZIP") || e2e_fail "unpacking the zip"
check_executable "$E2E_WORK/unpacked/pironea.exe"

# ---------------------------------------------------------------------------------------------
# A machine-wide install, as a package manager's machine scope asks for it, refused

LOCAL_APP_DATA=$(unix_path "$(quiet wine cmd /c 'echo %LOCALAPPDATA%')")
PROGRAMS_MENU=$(unix_path "$(quiet wine cmd /c 'echo %APPDATA%')")/Microsoft/Windows/Start\ Menu/Programs
INSTALLED=$LOCAL_APP_DATA/Programs/pironea
no_programs_folder || e2e_fail "a new Wine prefix has %LOCALAPPDATA%\\Programs already"

REFUSAL=$(probe install "$(windows_path "$E2E_PIRONEA_MSI")" ALLUSERS=1)
e2e_log "ALLUSERS=1: $REFUSAL"
e2e_check "ALLUSERS=1 is refused" has_line "$REFUSAL" "result 1603"
e2e_check "with a message in Japanese" grep -qF "すべてのユーザー向けにはインストールできません" <<<"$REFUSAL"
e2e_check "and in English" grep -qF "Pironea installs for the current user only" <<<"$REFUSAL"
e2e_check "nothing is installed" no_programs_folder
e2e_check "nor listed in Settings › Apps" no_entry
e2e_check "nor started at logon" no_run_value

# ---------------------------------------------------------------------------------------------
# A silent install, for this user alone

msiexec /i "$E2E_PIRONEA_MSI"
e2e_check "the program is in %LOCALAPPDATA%\\Programs\\pironea" test -f "$INSTALLED/pironea.exe"
e2e_check "the readme is beside it" test -s "$INSTALLED/readme.txt"
e2e_check "the program is the release's" same_file "$INSTALLED/pironea.exe" "$E2E_WORK/unpacked/pironea.exe"
e2e_check "the Run value starts it at logon" starts_at_logon
e2e_check "Settings › Apps lists it with its version" entry_has DisplayVersion "$VERSION"
e2e_check "and its publisher" entry_has Publisher "pironea project"
PRODUCT_ICON=$(quiet wine reg query 'HKCU\Software\Microsoft\Installer\Products' /s |
    sed -n 's/^ *ProductIcon *REG_SZ *//p' | head -n 1)
e2e_check "and the program's icon" \
    has_line "$(probe icon "$PRODUCT_ICON")" "sizes 16 20 24 32 40 48 64 256"

SHORTCUT=$PROGRAMS_MENU/Pironea.lnk
e2e_check "the Start menu has its shortcut" test -f "$SHORTCUT"
TARGET=$(probe shortcut "$(windows_path "$SHORTCUT")" | sed -n 's/^target //p')
e2e_check "the shortcut starts the installed program" \
    test "$(unix_path "$TARGET")" -ef "$INSTALLED/pironea.exe"

# ---------------------------------------------------------------------------------------------
# The program, from the shortcut's target

E2E_PROGRAM_DIR=$INSTALLED
E2E_PROGRAM=$(unix_path "$TARGET")
E2E_LAUNCHER=(wine)
e2e_launch_program
e2e_wait_window "$E2E_CAPTION" "$E2E_PROGRAM_PID" 90
e2e_wait_until 60 "the first check is recorded beside the installed program" e2e_has_log_lines 1
sleep 1 # the save is whole by now
# Version 6 lives in its side-by-side assembly; the system folder's is version 5.
COMCTL=$(probe comctl32 pironea.exe)
e2e_log "the program's common controls: $COMCTL"
e2e_check "the program runs with the common controls of version 6 (its manifest)" \
    grep -qiE '^comctl32 .*\\winsxs\\[^\\]*common-controls_6595b64144ccf1df_6\.' <<<"$COMCTL"
e2e_stop_program
cp "$INSTALLED/iplogfile.txt" "$E2E_WORK/log-kept"
cp "$INSTALLED/appini.ini" "$E2E_WORK/settings-kept"

# ---------------------------------------------------------------------------------------------
# An upgrade in place, then the uninstall

upgrade_package "$E2E_WORK/upgrade.msi" "$UPGRADE_VERSION"
msiexec /i "$E2E_WORK/upgrade.msi"
e2e_check "the upgrade replaces the installed version" entry_has DisplayVersion "$UPGRADE_VERSION"
e2e_check "it still starts at logon" starts_at_logon
e2e_check "with itself" grep -qF "$REBUILT_CODE" <<<"$(product_entry)"
e2e_check "one product is installed" test "$(product_entry | grep -c DisplayName)" -eq 1
e2e_check "the program is still there" test -f "$INSTALLED/pironea.exe"
e2e_check "the upgrade keeps the log" same_file "$INSTALLED/iplogfile.txt" "$E2E_WORK/log-kept"
e2e_check "and the settings" same_file "$INSTALLED/appini.ini" "$E2E_WORK/settings-kept"

msiexec /x "$E2E_WORK/upgrade.msi"
e2e_check "the uninstall removes the program" test ! -e "$INSTALLED/pironea.exe"
e2e_check "and the readme" test ! -e "$INSTALLED/readme.txt"
e2e_check "and the shortcut" test ! -e "$SHORTCUT"
e2e_check "and the Run value" no_run_value
e2e_check "and its entry in Settings › Apps" no_entry
e2e_check "the log stays where it was" same_file "$INSTALLED/iplogfile.txt" "$E2E_WORK/log-kept"
e2e_check "and the settings" same_file "$INSTALLED/appini.ini" "$E2E_WORK/settings-kept"

# ---------------------------------------------------------------------------------------------
# An install without the start at logon, and the upgrades that keep that choice

msiexec /i "$E2E_PIRONEA_MSI" STARTATLOGON=0
e2e_check "STARTATLOGON=0 installs the program" test -f "$INSTALLED/pironea.exe"
e2e_check "without the Run value" no_run_value

# The same version built again replaces it rather than joining it.
rebuilt_package "$E2E_WORK/rebuilt.msi"
msiexec /i "$E2E_WORK/rebuilt.msi"
e2e_check "the same version built again replaces the installed one" \
    test "$(product_entry | grep -c DisplayName)" -eq 1
e2e_check "with itself" grep -qF "$REBUILT_CODE" <<<"$(product_entry)"
e2e_check "a silent upgrade keeps the start at logon left out" no_run_value

upgrade_package "$E2E_WORK/upgrade.msi" "$UPGRADE_VERSION"
double_click "$E2E_WORK/upgrade.msi"
e2e_check "a double-clicked upgrade replaces the installed version" \
    entry_has DisplayVersion "$UPGRADE_VERSION"
e2e_check "and keeps the start at logon left out" no_run_value

upgrade_package "$E2E_WORK/later.msi" "$LATER_VERSION"
msiexec /i "$E2E_WORK/later.msi" STARTATLOGON=1
e2e_check "STARTATLOGON=1 on an upgrade's command line brings the Run value back" \
    starts_at_logon

# The files of the program's run gone (its settings and log, the harness's records of it),
# nothing is left of what the install made.
find "$INSTALLED" -type f ! -name pironea.exe ! -name readme.txt -delete
msiexec /x "$E2E_WORK/later.msi"
e2e_check "and its uninstall removes it" test ! -e "$INSTALLED/pironea.exe"
e2e_check "with the Run value" no_run_value
e2e_check "and the folders it made, Programs too" no_programs_folder

# ---------------------------------------------------------------------------------------------
# An upgrade over a running copy. Wine's Windows Installer has no Restart Manager: it puts the
# new version in place under the running copy, which it neither asks to close nor kills. The
# running copy then ends as Restart Manager would have ended it.

msiexec /i "$E2E_PIRONEA_MSI"
e2e_launch_program
e2e_wait_window "$E2E_CAPTION" "$E2E_PROGRAM_PID" 90
e2e_wait_until 60 "the running copy records its first check" e2e_has_log_lines 1
sleep 1 # the save is whole by now
e2e_note_log
upgrade_package "$E2E_WORK/upgrade-over-running.msi" "$UPGRADE_VERSION"
msiexec /i "$E2E_WORK/upgrade-over-running.msi"
e2e_check "an upgrade over the running copy ends well" test $? -eq 0
e2e_check "and installs the new version" entry_has DisplayVersion "$UPGRADE_VERSION"
e2e_check "the program is in place" test -f "$INSTALLED/pironea.exe"
e2e_check "the running copy was neither closed nor killed" e2e_not e2e_program_ended
e2e_check "every window of the running copy agrees to the end of the session" \
    shell_probe end-session
e2e_wait_until 30 "the end of the session ends it" e2e_program_ended
e2e_check "with status 0" test "$(cat "$E2E_PROGRAM_DIR/exit-code")" -eq 0
e2e_check "its log is as it was, whole" same_file "$INSTALLED/iplogfile.txt" "$(e2e_log_snapshot)"

e2e_done
