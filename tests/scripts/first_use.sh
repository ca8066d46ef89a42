#!/usr/bin/env bash
# The game executable as a new user first meets it: without a data file it says where it
# looked, and without QUORVANE_HEADLESS a window that cannot open ends the run with its
# message and exit code 1 instead of running unseen. Usage: first_use.sh QUORVANE (with
# its stand-in data.win beside it)
set -uo pipefail
quorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $1"
    tail -20 "$work/out.txt"
    failures=$((failures + 1))
}

# A copy of the program in a folder without data.win.
cp "$quorvane" "$work/quorvane"
QUORVANE_HEADLESS=1 "$work/quorvane" >"$work/out.txt" 2>&1
code=$?
if [[ $code -ne 1 ]]; then
    fail "no data file: exit code $code"
elif ! grep -qF "No game data file: looked for data.win beside the program ($work/data.win); -game <file> names another" "$work/out.txt"; then
    fail "no data file: the line saying where it looked is missing"
else
    echo "ok: no data file"
fi

# No display to be had, whatever the machine: the video driver does not exist.
env -u QUORVANE_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=qv-no-such-driver QUORVANE_FRAMES=0 \
    timeout 60 "$quorvane" >"$work/out.txt" 2>&1
code=$?
if [[ $code -ne 1 ]]; then
    fail "no window: exit code $code"
elif ! grep -q "Failed to create mainwindow" "$work/out.txt"; then
    fail "no window: the message is missing"
else
    echo "ok: no window"
fi
exit $((failures > 0))
