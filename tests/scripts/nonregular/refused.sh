#!/bin/sh
# The real binary with no regular file where a path of its command line (or its data folder's
# slot and log) points: a link to /dev/null or /dev/zero, a FIFO, a folder, a socket. Each run must
# end by itself within the watchdog (no hang: 124, no crash: 128 and up), refuse with a message
# naming the path and what is there, and leave the planted thing as it was.
# Usage: refused.sh GLOOMHOLD WORK_FOLDER (run from the source tree).
set -u
exe=$1
work=$2
failures=0
rm -rf "$work" && mkdir -p "$work"

plant() {  # KIND PATH
    case $1 in
        null) ln -s /dev/null "$2" ;;
        zero) ln -s /dev/zero "$2" ;;
        fifo) mkfifo "$2" ;;
        folder) mkdir "$2" ;;
        socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    esac
}
described() {
    case $1 in
        null) echo "is a link to /dev/null, a character device" ;;
        zero) echo "is a link to /dev/zero, a character device" ;;
        fifo) echo "is a FIFO" ;;
        folder) echo "is a folder" ;;
        socket) echo "is a socket" ;;
    esac
}

# check NAME KIND PATH COMMAND...: runs COMMAND under the watchdog and judges it.
check() {
    name=$1 kind=$2 path=$3
    shift 3
    before=$(stat -c '%F %i' "$path")
    timeout 10 "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null
    code=$?
    after=$(stat -c '%F %i' "$path")
    want="$path: $(described "$kind"), not a regular file"
    if [ "$code" -eq 0 ] || [ "$code" -eq 124 ] || [ "$code" -ge 128 ]; then
        echo "FAIL $name ($kind): exit $code"; failures=$((failures + 1))
    elif ! grep -qF "$want" "$work/err.txt"; then
        echo "FAIL $name ($kind): stderr lacks \"$want\":"; head -c 400 "$work/err.txt"; echo
        failures=$((failures + 1))
    elif [ "$before" != "$after" ]; then
        echo "FAIL $name ($kind): $path changed from $before to $after"; failures=$((failures + 1))
    fi
}

printf 'set GlobalData.SaveIndex 1\ncall PlayerData.LoadPlayerData 1\n' >"$work/load.ghs"
for kind in null zero fifo folder socket; do
    at="$work/$kind"
    mkdir -p "$at/data"
    plant "$kind" "$at/thing"
    check "play --script" "$kind" "$at/thing" "$exe" play --headless --script "$at/thing" \
        --data-dir "$at/data" --config "$at/settings.toml" --scene 1
    check "sim --policy" "$kind" "$at/thing" "$exe" sim --policy "$at/thing" --heroes 1 --hours 1
    check "sim merge" "$kind" "$at/thing" "$exe" sim merge "$at/thing"
    plant "$kind" "$at/data/playerdata_1.sav"
    check "the slot pressed" "$kind" "$at/data/playerdata_1.sav" "$exe" play --headless --script "$work/load.ghs" \
        --data-dir "$at/data" --config "$at/settings.toml" --scene 1
    mkdir -p "$at/logged"
    plant "$kind" "$at/logged/gloomhold.log"
    check "the log" "$kind" "$at/logged/gloomhold.log" "$exe" play --headless --script "$work/load.ghs" \
        --data-dir "$at/logged" --config "$at/settings.toml" --scene 1
done
if [ "$failures" -ne 0 ]; then
    echo "$failures refusals went wrong"
    exit 1
fi
echo "every non-regular file was refused"
