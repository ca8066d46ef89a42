#!/usr/bin/env bash
# Runs the real executable on data files that are missing, unreadable or broken (every
# kind the writer makes) and checks that each ends the way its damage should, with its
# own message, never a crash: a file that stops on anything else fails the check. A file
# the game cannot start on says why on standard error too: that it cannot load the file
# ("Unable to find game!!", the box a player sees), or the box of the step that refused.
# Usage: broken_files.sh QUORVANE QV_DATAFILE
set -uo pipefail
quorvane=$1
writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUORVANE_HEADLESS=1 QUORVANE_FRAMES=5 QUORVANE_UNPACED=1
failures=0

# What each kind must do: "fails" (exit code 1-127) or "runs" (exit code 0, the damage is
# one the runtime tolerates), a text its output must hold and, for one that fails other
# than by the file, the refusal on standard error.
expectation() {
    case $1 in
    missing | unreadable) echo "fails|FAILED to load File" ;;
    empty) echo "fails|it is too short to hold a FORM container" ;;
    form-short | form-long | form-zero | truncated) echo "fails|The game data file is damaged: its FORM length" ;;
    empty-chunks) echo "fails|the occurrences of string_length are more than the file can hold" ;;
    unknown-chunk) echo "fails|unknown Chunk QQQQ" ;;
    repeated-chunk) echo "runs|Entering main loop." ;;
    short-vari) echo "fails|the variable chunk is 31 bytes, fewer than 32" ;;
    bad-string-offset) echo "fails|a header text lies outside the file" ;;
    bad-object-offset) echo "fails|OBJT chunk is damaged: object entry outside the file" ;;
    bad-code-index) echo "runs|Script scrHello names code entry 12345, which the" ;;
    huge-count) echo "fails|OBJT chunk is damaged: object count too large" ;;
    optn-version3) echo "fails|The options chunk has layout version 3; only 2 is read" ;;
    no-strings) echo "fails|a function's name lies outside the file" ;;
    bad-function-address) echo "fails|an occurrence of string_length lies outside the file" ;;
    empty-room-order) echo "fails|its room order is empty|The game data file has no room to start in" ;;
    missing-first-room) echo "fails|the room order begins with room 7, which the file does not hold|no room to start in" ;;
    bad-tpag-entry) echo "fails|texture page entry 1 lies outside the file" ;;
    bad-txtr-image) echo "fails|texture 1 is no PNG or RAW image that fits the file" ;;
    bad-embi-offset) echo "fails|embedded image 0 lies outside the file" ;;
    bad-tgin-list) echo "fails|texture group 0 lies outside the file" ;;
    shdr-count) echo "fails|SHDR: 268435456 shaders do not fit in the chunk" ;;
    bad-shdr-entry) echo "fails|SHDR: shader 0 is damaged (entry outside the file)" ;;
    bad-shdr-attribute) echo "fails|SHDR: shader 0 is damaged (attribute name)" ;;
    bad-shdr-list) echo "fails|SHDR: shader 0 is damaged (constant buffers outside the file)" ;;
    bad-shdr-bytecode) echo "fails|SHDR: shader 0 is damaged (bytecode outside the file)" ;;
    bad-shdr-variable) echo "fails|SHDR: shader 0 is damaged (variable outside its buffer)" ;;
    *) echo "" ;;
    esac
}

check() {
    local name=$1
    shift
    local expected
    expected=$(expectation "$name")
    if [[ -z $expected ]]; then
        echo "FAILED: $name has no expectation in this check"
        failures=$((failures + 1))
        return
    fi
    local outcome=${expected%%|*} message=${expected#*|}
    local refusal="Unable to find game!!: ${*: -1}"
    if [[ $message == *"|"* ]]; then
        refusal=${message#*|}
        message=${message%%|*}
    fi
    "$quorvane" "$@" >"$work/out.txt" 2>"$work/err.txt"
    local code=$?
    cat "$work/err.txt" >>"$work/out.txt"
    if [[ $code -ge 128 ]] || grep -q "AddressSanitizer\|runtime error:\|LeakSanitizer" "$work/out.txt"; then
        echo "FAILED: $name crashed (exit code $code)"
    elif [[ $outcome == fails && $code -eq 0 ]] || [[ $outcome == runs && $code -ne 0 ]]; then
        echo "FAILED: $name should have $outcome (exit code $code)"
    elif ! grep -qF -- "$message" "$work/out.txt"; then
        echo "FAILED: $name ends without its message: $message"
    elif [[ $outcome == fails ]] && ! grep -qF -- "$refusal" "$work/err.txt"; then
        echo "FAILED: $name ends without saying on standard error: $refusal"
    else
        echo "ok: $name (exit code $code)"
        return
    fi
    tail -20 "$work/out.txt"
    failures=$((failures + 1))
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
