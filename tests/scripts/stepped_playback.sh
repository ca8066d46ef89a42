#!/usr/bin/env bash
# A recorded run played back by the game executable itself: on the stepped clock, from an
# empty save folder, it makes the same run as the game harness's replay and writes the same
# records. Usage: stepped_playback.sh QUORVANE RUN.rec.gz EXPECTED [NAME=VALUE...]:
# EXPECTED is either the records' furthest level reached (12 for retry_from_death, whose
# first run dies in the Cavern's level 2; 90 for final_boss, beaten) or a golden save.ini
# that the save must equal (the_end.ini), and the NAME=VALUE switches go to the
# executable's environment (final_boss needs QUORVANE_DEBUG_SWITCH=1).
set -uo pipefail
quorvane=$1
run=$2
expected=$3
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
if [[ -f $expected ]]; then
    if [[ $save != "$(cat "$expected")" ]]; then
        echo "FAILED: the played-back run leaves another save.ini than $expected:"
        diff <(echo "$save") "$expected"
        exit 1
    fi
elif ! grep -q "^recordFurthestReached=\"$expected.000000\"" <<<"$save"; then
    echo "FAILED: the played-back run does not reach what the recording reached:"
    echo "$save"
    exit 1
fi
echo "ok: $frames frames played back, the records as recorded"
