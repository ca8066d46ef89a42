#!/usr/bin/env bash
# Runs every way out of the program (tests/scenarios/ExitPaths.cpp) under a time limit:
# each must end by itself (or on the signal sent) with its exit code, its message where it
# has one (on standard error too when the way out is an error's), no worker thread left
# running and nothing from the sanitizers.
# Usage: exit_paths.sh QUORVANE_EXIT_PATHS
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# path | expected exit code | a text the output must hold (empty: none)
while IFS='|' read -r path expected message; do
    timeout 120 "$program" "$path" "$work/$path.win" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    cat "$work/err.txt" >>"$work/out.txt"
    if [[ $code -eq 124 ]]; then
        echo "FAILED: $path did not end within the time limit"
    elif grep -q "AddressSanitizer\|LeakSanitizer\|runtime error:\|ThreadSanitizer" "$work/out.txt"; then
        echo "FAILED: $path: the sanitizers found something"
    elif grep -q "worker threads still run at exit\|FAILED:" "$work/out.txt"; then
        echo "FAILED: $path: $(grep -m1 "FAILED:" "$work/out.txt")"
    elif [[ $code -ne $expected ]]; then
        echo "FAILED: $path ended with exit code $code, expected $expected"
    elif [[ -n $message ]] && ! grep -qF -- "$message" "$work/out.txt"; then
        echo "FAILED: $path ends without its message: $message"
    elif [[ -n $message && $code -ne 0 ]] && ! grep -qF -- "$message" "$work/err.txt"; then
        echo "FAILED: $path ends without its message on standard error: $message"
    else
        echo "ok: $path (exit code $code)"
        continue
    fi
    tail -30 "$work/out.txt"
    failures=$((failures + 1))
done <<'PATHS'
headless|0|
frames|0|
buffers_left|0|
game_end|3|
error|1|the game meets a fatal error
out_of_memory|255|Out of Memory allocating 1048576 bytes
builtin_error|1|buffer_create: Illegal size -1
builtin_list_out_of_memory|255|Out of Memory allocating 16000000272 bytes
builtin_list_last_index|255|Out of Memory allocating 34359738624 bytes
builtin_grid_out_of_memory|255|Out of Memory allocating
load_error|1|Unable to find function no_such_builtin
signal_twice|143|
file_size_limit|0|The big save was not written
PATHS

# Interrupt, terminate and hang-up from outside end a running game as closing its window
# does (exit code 0, the save its last step held on the disk).
source "$(dirname "$0")/stop_with.sh"
set -m
for signal in INT TERM HUP; do
    rm -rf "$work/signal.win.save"
    "$program" signal "$work/signal.win" >"$work/out.txt" 2>&1 &
    stop_with "$signal" $! "$work/signal.win.save/Quorvane/held.txt"
    code=$?
    if [[ $code -ne 0 ]] || grep -q "FAILED:\|AddressSanitizer\|LeakSanitizer\|runtime error:" "$work/out.txt"; then
        echo "FAILED: SIG$signal: exit code $code"
        tail -30 "$work/out.txt"
        failures=$((failures + 1))
    else
        echo "ok: SIG$signal ends the game (exit code 0, its last save on the disk)"
    fi
done
exit $((failures > 0))
