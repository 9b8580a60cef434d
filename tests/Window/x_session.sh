# Sourced by the real-window tests: a virtual X server, the game in an SDL window on it, and the
# mouse and eyes of a player. Expects $exe (the game) and $work (an empty folder) to be set; defines
# skip, fail, start_game, point, click, hover, colour_at, shows, awaits and close_game. A test exits
# 77 (skipped) only when no X server can start.
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; [ -f "$work/game.txt" ] && sed 's/^/  game: /' "$work/game.txt"; exit 1; }

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (make deps installs xvfb)"
for tool in xdotool import convert python3; do
    command -v $tool >/dev/null 2>&1 || fail "$tool is not installed (make deps installs it)"
done

# The server picks a free display number itself and writes it once it listens, so two runs at once
# cannot take the same number, and nothing connects before the server is ready.
Xvfb -displayfd 3 -screen 0 800x1100x24 -nolisten tcp 3>"$work/display.txt" >"$work/xvfb.txt" 2>&1 &
xvfb=$!
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap cleanup EXIT
display=""
for i in $(seq 1 100); do
    display=$(tr -dc '0-9' <"$work/display.txt" 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || skip "the X server could not start: $(cat "$work/xvfb.txt")"
    sleep 0.1
done
[ -n "$display" ] || skip "the X server did not come up in 10 seconds"
export DISPLAY=:$display

# Starts the game on $work/data and waits for its window ($window, $WIDTH, $HEIGHT).
start_game() {
    SDL_VIDEODRIVER=x11 "$exe" play --data-dir "$work/data" --config "$work/settings.toml" --seed 7 \
        >"$work/game.txt" 2>&1 &
    game=$!
    window=""
    for i in $(seq 1 100); do
        window=$(xdotool search --name '^Gloomhold' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        kill -0 "$game" 2>/dev/null || fail "the game ended before its window showed"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no game window after 10 seconds"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# The 720 x 1280 canvas is fitted into the window, centred.
point() {
    awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        s = w / 720; if (h / 1280 < s) s = h / 1280;
        printf "%d %d", (w - 720 * s) / 2 + x * s, (h - 1280 * s) / 2 + y * s }'
}
click() {
    xdotool mousemove --window "$window" $(point "$1" "$2") click 1
    sleep 0.8
}
hover() { xdotool mousemove --window "$window" $(point "$1" "$2"); }
# The colour the window shows at this canvas point, as #RRGGBB.
colour_at() {
    import -window "$window" "$work/shot.png"
    set -- $(point "$1" "$2")
    convert "$work/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}'
}
# Whether the window shows about this colour (each channel within 16) at this canvas point.
shows() {
    got=$(colour_at "$1" "$2")
    awk -v a="$got" -v b="$3" 'function h(s, i) { return index("0123456789ABCDEF", toupper(substr(s, i, 1))) - 1 }
        function c(s, i) { return h(s, i) * 16 + h(s, i + 1) }
        BEGIN { for (i = 2; i <= 6; i += 2) { d = c(a, i) - c(b, i); if (d < -16 || d > 16) exit 1 } }'
}

# A loaded machine may take a while to draw the next screen: look again for up to ten seconds, then
# leave the screen a moment so the next click is not taken for the tail of a double click.
awaits() {
    for i in $(seq 1 20); do
        shows "$@" && { sleep 0.5; return 0; }
        sleep 0.5
    done
    return 1
}

# Closes the window as a user does and checks that the game ends well.
close_game() {
    python3 "$here/close_window.py" "$window"
    for i in $(seq 1 100); do
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game" 2>/dev/null && fail "the game did not end when its window was closed"
    status=0
    wait "$game" || status=$?
    game=""
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
