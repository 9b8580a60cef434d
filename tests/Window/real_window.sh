#!/bin/sh
# The game in a real SDL window on a virtual X server, played with real mouse clicks and keys: choose
# slot 1, open the character screen and leave it, play a run to its end with Enter between fights,
# close the run's result with Esc, then close the window as a user does. Checks the slot's save file
# and which screen each click reached (by the colours the window shows there).
# Usage: real_window.sh GLOOMHOLD WORK_FOLDER. Exits 77 (skipped) only when no X server can start.
set -eu
exe=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/x_session.sh"

start_game

# The save-slot screen: the first slot's panel colour.
awaits 640 480 "#1E2A36" || fail "the window does not show the save-slot screen"
[ ! -e "$work/data/playerdata_1.sav" ] || fail "slot 1 had a save file before it was chosen"

click 360 415
awaits 692 1110 "#8B2E2E" || fail "choosing slot 1 did not open the main screen"
[ -s "$work/data/playerdata_1.sav" ] || fail "choosing slot 1 wrote no save file"

click 101 1208
awaits 692 1110 "#1E2A36" || fail "the character button did not open the character screen"

click 360 1231
awaits 692 1110 "#8B2E2E" || fail "the back button did not return to the main screen"

# A run on 幽谷 against its first group, each wave started with Enter on the screen between fights,
# until the main screen shows what the run paid; Esc closes that.
click 360 123
click 360 638
click 360 1104
# The mouse rests off the canvas, so no button it lies over is drawn lit.
xdotool mousemove --window "$window" 2 2
panel=""
for i in $(seq 1 80); do
    if shows 310 1016 "#3A5F3A"; then
        panel=yes
        break
    fi
    # Between fights: the gains panel and the red 立即开战.
    if shows 640 900 "#1E2A36" && shows 530 1152 "#8B2E2E"; then
        xdotool key --window "$window" Return
    fi
    sleep 1
done
[ -n "$panel" ] || fail "no result panel on the main screen after the run"
shows 692 1110 "#8B2E2E" && fail "the main screen is not dimmed under the result panel"
xdotool key --window "$window" Escape
awaits 692 1110 "#8B2E2E" || fail "Esc did not close the result panel"

close_game
"$exe" save check --slot 1 --data-dir "$work/data" --config "$work/settings.toml" >/dev/null ||
    fail "slot 1's save file does not load"
echo "PASSED: slot 1 chosen, character screen opened and left, a run played and its result closed with Esc, window closed; the save loads"
