#!/usr/bin/env bash
# Runs the real executable on data files that are missing, unreadable or broken (every
# kind the writer makes) and checks that each ends with a message and a non-zero exit
# code, never a crash. Usage: broken_files.sh QUORVANE QV_DATAFILE
set -uo pipefail
quorvane=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUORVANE_HEADLESS=1 QUORVANE_FRAMES=5
failures=0

# One run: the exit code must be 1-127 (a signal or a sanitizer abort is a crash) and
# the output must say why the game did not start.
check() {
    local name=$1
    shift
    "$quorvane" "$@" >"$work/out.txt" 2>&1
    local code=$?
    if [[ $code -eq 0 || $code -ge 128 ]] || grep -q "AddressSanitizer\|runtime error:\|LeakSanitizer" "$work/out.txt"; then
        echo "FAILED: $name (exit code $code)"
        tail -20 "$work/out.txt"
        failures=$((failures + 1))
    elif ! grep -q "Failed to load the game\|FAILED to load File\|Unable to find game\|Error on load" "$work/out.txt"; then
        echo "FAILED: $name ends without its message"
        tail -20 "$work/out.txt"
        failures=$((failures + 1))
    else
        echo "ok: $name (exit code $code)"
    fi
}

check missing -game "$work/does-not-exist.win"
mkdir "$work/folder.win"
check unreadable -game "$work/folder.win"
: >"$work/empty.win"
check empty -game "$work/empty.win"
for kind in $("$writer" kinds); do
    "$writer" broken "$kind" "$work/$kind.win" || { echo "FAILED: cannot write $kind"; failures=$((failures + 1)); continue; }
    check "$kind" -game "$work/$kind.win"
done
exit $((failures > 0))
