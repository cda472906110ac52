#!/usr/bin/env bash
# .ci/run makes the cannot-run rule hold whoever starts it: it runs the test command with
# CI=true, even when started with CI unset or set otherwise. A copy of .ci/run beside a stand-in
# test command tells what it was given.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/.ci" "$work/scripts"
cp "$source_dir/.ci/run" "$work/.ci/run"
cat >"$work/scripts/test.sh" <<'STAND_IN'
#!/usr/bin/env bash
echo "CI=${CI-unset}"
STAND_IN
chmod +x "$work/scripts/test.sh"

for given in unset false; do
    if [[ $given == unset ]]; then
        seen=$(env -u CI "$work/.ci/run")
    else
        seen=$(env CI="$given" "$work/.ci/run")
    fi
    if [[ $seen != CI=true ]]; then
        echo "started with CI $given, the test command saw $seen" >&2
        exit 1
    fi
done
