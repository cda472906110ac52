#!/usr/bin/env bash
# The Windows readme made from the Japanese guide: a small guide's marked sections come out as
# plain text with the English part after them, in UTF-8 with a byte order mark and CR LF; an
# unclosed mark stops the build; the real guide gives its Windows sections and nothing of Linux.
#
# Usage: windows_readme_test.sh <source dir>
set -euo pipefail
source=$1
script=$source/dist/windows/readme.cmake

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
make_readme() { cmake -DGUIDE="$1" -DENGLISH="$2" -DOUTPUT="$work/readme.txt" -P "$script"; }

cat >"$work/guide.md" <<'GUIDE'
# ガイド

<!-- readme.txt -->
概要の `iplogfile.txt` と [README.md](README.md)。
<!-- /readme.txt -->

## Linux で使う

<!-- readme.txt -->
## Windows で使う

### zip

**Windows:** 展開します。
<!-- /readme.txt -->
GUIDE
printf 'English part\n' >"$work/english.txt"
make_readme "$work/guide.md" "$work/english.txt"
expected=$'\xef\xbb\xbfピロネア (pironea)\r\n\r\n概要の iplogfile.txt と README.md。\r\n\r\n'
expected+=$'■ Windows で使う\r\n\r\n□ zip\r\n\r\nWindows: 展開します。\r\n\r\n----\r\n\r\nEnglish part\r\n'
[[ $(od -An -v -tx1 "$work/readme.txt") == $(printf '%s' "$expected" | od -An -v -tx1) ]] ||
    fail "the small guide's readme is not as expected: $(cat -A "$work/readme.txt")"

printf '<!-- readme.txt -->\nopen\n' >"$work/open.md"
make_readme "$work/open.md" "$work/english.txt" 2>/dev/null && fail "an unclosed mark was taken"
printf 'no marks\n' >"$work/none.md"
make_readme "$work/none.md" "$work/english.txt" 2>/dev/null && fail "a guide without marks was taken"

make_readme "$source/README.ja.md" "$source/dist/windows/readme.en.txt"
readme=$work/readme.txt
[[ $(head -c 3 "$readme" | od -An -tx1) == " ef bb bf" ]] || fail "no byte order mark"
grep -q $'[^\r]$' <(tail -c +4 "$readme") && fail "a line ends without CR"
grep -qF -e '`' -e '**' -e '<!--' -e '](' "$readme" && fail "Markdown left in the readme"
grep -q '^#' "$readme" && fail "a Markdown heading left in the readme"
grep -qF 'msiexec /i pironea-<バージョン>-win64.msi STARTATLOGON=0' "$readme" ||
    fail "the installer's Japanese is missing"
grep -qF 'shell:startup' "$readme" || fail "the zip's Japanese is missing"
grep -qF 'scripts/install.sh' "$readme" && fail "the guide's Linux part is in the readme"
grep -qF 'Double-click it; it needs no administrator rights.' "$readme" ||
    fail "the English part is missing"
echo "ok"
