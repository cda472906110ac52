#!/usr/bin/env bash
# Puts a bench table (bench/results/<name>.md) into the page that shows it, between its lines
# "<!-- bench table -->" and "<!-- end bench table -->", so that the page's figures are the
# bench's own.
#
#     bench/paste_table.sh [TABLE]    # default bench/results/latest.md
set -euo pipefail
cd "$(dirname "$0")/.."
table=${1:-bench/results/latest.md}
[[ -s $table ]] || { echo "paste_table: no table in $table" >&2; exit 1; }
page=$(grep -l -s '^<!-- bench table -->$' README.md docs/*.md | head -n 1) || true
[[ -n $page ]] || { echo "paste_table: no page holds the markers" >&2; exit 1; }
# Paths in the table are the repository's; a page in a folder reaches them from there.
up=$(dirname "$page" | sed -E 's#[^/.][^/]*#..#g; s#^\.$##; s#.$#&/#')
awk -v table="$table" -v up="$up" '
    /^<!-- end bench table -->$/ {skip = 0}
    !skip {print}
    /^<!-- bench table -->$/ {
        skip = 1
        print ""
        while ((getline line < table) > 0) {
            sub(/\]\(bench\//, "](" up "bench/", line)
            print line
        }
        print ""
    }' "$page" >"$page.new"
mv "$page.new" "$page"
echo "bench: the table is in $page"
