#!/usr/bin/env bash
# The headless demo of scripts/play (scripts/run with no arguments) keeps to a save folder of
# its own: a player's save in ~/.local/share/Quorvane is neither read nor written, so two
# demos from a home with a hard-mode save are byte for byte those from an empty home.
# Usage: play_demo.sh BUILD (the folder of a built quorvane and its stand-in data.win)
set -uo pipefail
build=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A short demo: the surface by the well at frame 200, and the last frame.
demo() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u QUORVANE_SCREENSHOT HOME="$1" QUORVANE_FRAMES=240 \
        QUORVANE_SCREENSHOT_AT=200 "$root/scripts/run" "$build" >"$work/out.txt" 2>&1 || {
        echo "FAILED: the demo exited with $?"
        tail -20 "$work/out.txt"
        exit 1
    }
    mkdir -p "$2"
    cp "$build/play/screenshot.png" "$build/play/screenshot-200.png" "$2/"
}

mkdir -p "$work/player/.local/share/Quorvane" "$work/empty"
printf '[option]\nhardMode="1.000000"\n[stats]\ngems="5000.000000"\n' >"$work/player/.local/share/Quorvane/save.ini"
cp "$work/player/.local/share/Quorvane/save.ini" "$work/save.ini"

demo "$work/empty" "$work/shots-empty"
for n in 1 2; do
    demo "$work/player" "$work/shots-$n"
    if ! cmp -s "$work/save.ini" "$work/player/.local/share/Quorvane/save.ini"; then
        echo "FAILED: demo $n changed the player's save.ini"
        failures=$((failures + 1))
    fi
    for shot in screenshot.png screenshot-200.png; do
        if ! cmp -s "$work/shots-empty/$shot" "$work/shots-$n/$shot"; then
            echo "FAILED: demo $n's $shot differs from the one from an empty home"
            failures=$((failures + 1))
        fi
    done
done
if [[ -n "$(ls -A "$work/empty")" ]]; then
    echo "FAILED: the demo wrote into the empty home:"
    find "$work/empty"
    failures=$((failures + 1))
fi
[[ $failures -eq 0 ]] && echo "ok: the player's save untouched, the demo's pictures the same"
exit $((failures > 0))
