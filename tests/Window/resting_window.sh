#!/bin/sh
# A window that rests while nothing moves, played under a virtual X server: the main screen left
# alone for a few seconds draws only a handful of frames, a button under the mouse lights up at once,
# and the countdown between fights still shows every second. The frames drawn are the game's own
# count, which it logs for each screen it leaves.
# Usage: resting_window.sh GLOOMHOLD WORK_FOLDER. Exits 77 (skipped) only when no X server can start.
set -eu
exe=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/x_session.sh"

start_game
awaits 640 480 "#1E2A36" || fail "the window does not show the save-slot screen"
click 360 415
awaits 692 1110 "#8B2E2E" || fail "choosing slot 1 did not open the main screen"

# The mouse rests off the canvas while the main screen stands still.
xdotool mousemove --window "$window" 2 2
sleep 3
# Then it comes over the item button (物品), a few points in from its corner, which lights up.
plain=$(colour_at 200 1174)
hover 200 1174
lit=""
for i in $(seq 1 20); do
    lit=$(colour_at 200 1174)
    [ "$lit" != "$plain" ] && break
    sleep 0.25
done
[ "$lit" != "$plain" ] || fail "the item button did not light up under the mouse ($plain)"
xdotool mousemove --window "$window" 2 2
sleep 1
[ "$(colour_at 200 1174)" = "$plain" ] || fail "the item button stayed lit after the mouse left"

# 幽谷, its first group, then the run's screen with the automatic fight on: a countdown in whole
# seconds to the first fight.
click 360 123
click 360 638
click 360 1104
awaits 640 480 "#1E2A36" || fail "the run's screen did not open"
click 190 1152
# The countdown's label: each second shows another number, so a look every quarter second sees
# at least three of them before the fight starts.
seen=""
for i in $(seq 1 16); do
    import -window "$window" "$work/shot.png"
    set -- $(point 30 1200) $(point 350 1248)
    digest=$(convert "$work/shot.png" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" -depth 8 rgb:- | cksum | cut -d' ' -f1)
    case " $seen " in *" $digest "*) ;; *) seen="$seen $digest" ;; esac
    sleep 0.25
done
count=$(echo $seen | wc -w)
[ "$count" -ge 4 ] || fail "the countdown showed $count different pictures in 4 seconds, not one a second"

close_game
log="$work/data/gloomhold.log"
# The first stand of the main screen: chosen, left alone, the button lit and unlit.
line=$(grep -m 1 'window: scene 1 stood' "$log") || fail "the game logged no frames for the main screen"
set -- $(echo "$line" | sed 's/.*stood \([0-9.]*\) s: \([0-9]*\) frames run, \([0-9]*\) drawn.*/\1 \2 \3/')
awk -v s="$1" 'BEGIN { exit !(s >= 4) }' || fail "the main screen stood only $1 s: $line"
[ "$3" -le 12 ] || fail "the main screen, mostly left alone, drew $3 frames in $1 s: $line"
echo "PASSED: the main screen drew $3 frames in $1 s; the button lit under the mouse; the countdown showed $count pictures"
