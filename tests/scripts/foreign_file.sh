#!/usr/bin/env bash
# Runs the game executable on another game's data file (the writer's minimal game) and
# checks that it ends with the link error and exit code 1, never a crash.
# Usage: foreign_file.sh QUORVANE QV_DATAFILE
set -uo pipefail
quorvane=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUORVANE_HEADLESS=1 QUORVANE_FRAMES=5
"$writer" minimal "$work/other.win" || { echo "FAILED: cannot write the minimal game"; exit 1; }
"$quorvane" -game "$work/other.win" >"$work/out.txt" 2>&1
code=$?
if [[ $code -ne 1 ]] || ! grep -q "Error on load" "$work/out.txt"; then
  echo "FAILED: exit code $code"
  tail -20 "$work/out.txt"
  exit 1
fi
grep -A1 "Error on load" "$work/out.txt"
echo "ok: the game does not link another game's data file (exit code $code)"
