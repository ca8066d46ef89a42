#!/usr/bin/env bash
# The game executable, headless on its stand-in, stopped from outside as Ctrl+C or a
# desktop logging out stops it: interrupt, terminate and hang-up each end the run with
# exit code 0, the save.ini its start wrote on the disk. Usage: stop_signal.sh QUORVANE
set -uo pipefail
quorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

source "$(dirname "$0")/stop_with.sh"
set -m
save="$work/data/Quorvane/save.ini"
for signal in INT TERM HUP; do
    rm -rf "$work/data"
    XDG_DATA_HOME="$work/data" QUORVANE_HEADLESS=1 QUORVANE_GPU=null QUORVANE_FRAMES=1000000 \
        "$quorvane" >"$work/out.txt" 2>&1 &
    stop_with "$signal" $! "$save"
    code=$?
    if [[ $code -ne 0 ]]; then
        echo "FAILED: SIG$signal: exit code $code"
    elif ! grep -q "^\[option\]" "$save"; then
        echo "FAILED: SIG$signal: no save.ini on the disk"
    elif grep -q "AddressSanitizer\|LeakSanitizer\|runtime error:" "$work/out.txt"; then
        echo "FAILED: SIG$signal: the sanitizers found something"
    else
        echo "ok: SIG$signal ends the game with exit code 0"
        continue
    fi
    tail -20 "$work/out.txt"
    failures=$((failures + 1))
done
exit $((failures > 0))
