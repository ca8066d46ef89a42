#!/usr/bin/env bash
# The game executable as a new user first meets it: without a data file it says where it
# looked, and without QUORVANE_HEADLESS a window that cannot open ends the run with its
# message and exit code 1 instead of running unseen; each message is on standard error
# too. Usage: first_use.sh QUORVANE (with its stand-in data.win beside it)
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
QUORVANE_HEADLESS=1 "$work/quorvane" >"$work/out.txt" 2>"$work/err.txt"
code=$?
looked="No game data file: looked for data.win beside the program ($work/data.win); -game <file> names another"
if [[ $code -ne 1 ]]; then
    fail "no data file: exit code $code"
elif ! grep -qF "$looked" "$work/out.txt"; then
    fail "no data file: the line saying where it looked is missing"
elif ! grep -qF "$looked" "$work/err.txt"; then
    fail "no data file: the line saying where it looked is not on standard error"
else
    echo "ok: no data file"
fi

# No display to be had, whatever the machine: the video driver does not exist.
env -u QUORVANE_HEADLESS -u QUORVANE_FRAMES -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=qv-no-such-driver \
    timeout 60 "$quorvane" >"$work/out.txt" 2>"$work/err.txt"
code=$?
if [[ $code -ne 1 ]]; then
    fail "no window: exit code $code"
elif ! grep -q "Failed to create mainwindow" "$work/out.txt"; then
    fail "no window: the message is missing"
elif ! grep -q "Failed to create mainwindow" "$work/err.txt"; then
    fail "no window: the message is not on standard error"
else
    echo "ok: no window"
fi
exit $((failures > 0))
