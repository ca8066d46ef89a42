#!/usr/bin/env bash
# A recorded run played back by the game executable itself: on the stepped clock, from an
# empty save folder, it makes the same run as the game harness's replay and writes the same
# records. Usage: stepped_playback.sh QUORVANE RUN.rec.gz FURTHEST [NAME=VALUE...]: the
# records' furthest level reached must be FURTHEST (12 for retry_from_death, whose first run
# dies in the Cavern's level 2; 90 for final_boss, beaten), and the NAME=VALUE switches go
# to the executable's environment (final_boss needs QUORVANE_DEBUG_SWITCH=1).
set -uo pipefail
quorvane=$1
run=$2
furthest=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

zcat "$run" >"$work/run.rec"
frames=$(($(stat -c %s "$work/run.rec") / 5086))
env "$@" XDG_DATA_HOME="$work/save" QUORVANE_HEADLESS=1 QUORVANE_GPU=null QUORVANE_UNPACED=1 QUORVANE_STEPPED_CLOCK=1 \
    QUORVANE_FRAMES=$frames "$quorvane" -playback "$work/run.rec" >"$work/out.txt" 2>&1
code=$?
save=$(cat "$work"/save/*/save.ini 2>/dev/null)
if [[ $code -ne 0 ]]; then
    echo "FAILED: exit code $code"
    tail -20 "$work/out.txt"
    exit 1
fi
if ! grep -q "^recordFurthestReached=\"$furthest.000000\"" <<<"$save"; then
    echo "FAILED: the played-back run does not reach what the recording reached:"
    echo "$save"
    exit 1
fi
echo "ok: $frames frames played back, the records as recorded"
