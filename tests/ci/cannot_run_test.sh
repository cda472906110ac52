#!/usr/bin/env bash
# cannot_run_test.sh REASON COMMAND...: COMMAND runs one test on a machine made unfit for it.
# Without CI=true the test is skipped for REASON; under CI=true it fails for it.
set -uo pipefail
reason=$1
shift

out=$(env -u CI "$@" 2>&1)
status=$?
if ((status != 0)) || ! grep -q "SKIPPED" <<<"$out" || ! grep -qF "$reason" <<<"$out"; then
    printf 'not skipped for "%s" outside CI (status %d):\n%s\n' "$reason" "$status" "$out" >&2
    exit 1
fi

out=$(env CI=true "$@" 2>&1)
status=$?
if ((status == 0)) || ! grep -q "\[  FAILED  \]" <<<"$out" || ! grep -qF "$reason" <<<"$out"; then
    printf 'did not fail for "%s" under CI=true (status %d):\n%s\n' "$reason" "$status" "$out" >&2
    exit 1
fi
