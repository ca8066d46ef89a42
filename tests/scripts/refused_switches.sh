#!/usr/bin/env bash
# The environment's switches that take a number, mistyped: each refuses to start the
# program with exit code 2 and a line on standard error that names the switch and its
# value, at once, rather than run it without end or without the frames asked for.
# Usage: refused_switches.sh QUORVANE
set -uo pipefail
quorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# NAME=VALUE [more NAME=VALUE]: the first one is the one refused.
refused() {
    env -u QUORVANE_FRAMES -u QUORVANE_SCREENSHOT_AT -u QUORVANE_PACE_FROM QUORVANE_HEADLESS=1 "$@" \
        timeout 60 "$quorvane" >"$work/out.txt" 2>"$work/err.txt"
    local code=$?
    if [[ $code -ne 2 ]]; then
        echo "FAILED: $*: exit code $code, expected 2"
    elif ! grep -qF -- "$1 is refused" "$work/err.txt"; then
        echo "FAILED: $*: standard error does not say \"$1 is refused\""
    elif grep -q "Entering main loop" "$work/out.txt"; then
        echo "FAILED: $*: the game started"
    else
        echo "ok: $*"
        return
    fi
    cat "$work/err.txt"
    failures=$((failures + 1))
}

for value in 0 -1 abc 12x "" " 12" 1.5; do refused "QUORVANE_FRAMES=$value"; done
for value in 0 x 1,x,2 1,0 5, -3 ""; do refused "QUORVANE_SCREENSHOT_AT=$value" QUORVANE_FRAMES=5; done
for value in 0 abc; do refused "QUORVANE_PACE_FROM=$value" QUORVANE_STEPPED_CLOCK=1 QUORVANE_FRAMES=5; done
# Pacing moves the stepped clock: without it there is nothing to pace.
refused QUORVANE_PACE_FROM=10 QUORVANE_FRAMES=5

# Numbers that are whole and above 0 run.
env QUORVANE_HEADLESS=1 QUORVANE_UNPACED=1 QUORVANE_GPU=null QUORVANE_FRAMES=3 QUORVANE_SCREENSHOT_AT=1,2 \
    QUORVANE_STEPPED_CLOCK=1 QUORVANE_PACE_FROM=2 timeout 60 "$quorvane" >"$work/out.txt" 2>&1
code=$?
if [[ $code -ne 0 ]]; then
    echo "FAILED: whole numbers above 0: exit code $code"
    tail -20 "$work/out.txt"
    failures=$((failures + 1))
else
    echo "ok: whole numbers above 0 run"
fi
exit $((failures > 0))
