#!/bin/sh
# Plays playthrough.ghs on an empty data folder, then starts the game again on that folder with
# again.ghs, and checks that slot 1's label shows the save file's write time.
# Usage: again.sh GLOOMHOLD DATA_FOLDER (run from the source tree).
set -eu
exe=$1
data=$2
rm -rf "$data"
run() {
    "$exe" play --headless --script "$1" --data-dir "$data" --config "$data/settings.toml" \
        --today 2026-01-15 --seed 7 --assets assets
}
run tests/scripts/playthrough.ghs >/dev/null
run tests/scripts/playthrough/again.ghs >"$data/again.txt" || { cat "$data/again.txt"; exit 1; }
shown=$(head -n 1 "$data/again.txt")
written=$(date -r "$data/playerdata_1.sav" '+%Y-%m-%d %H:%M:%S')
if [ "$shown" != "$written" ]; then
    echo "slot 1 shows \"$shown\", its file was written at \"$written\""
    exit 1
fi
echo "slot 1 shows its write time, $written"
