#!/bin/sh
# Several first runs started together on one settings file that holds no key yet, each on a data
# folder of its own: the key is made once, so afterwards every folder's new hero loads with the key
# the settings hold, and the settings file is the only one left (no temp file holding a key).
# Usage: first_runs_share_key.sh GLOOMHOLD WORK_FOLDER [RUNS] [ROUNDS] (run from the source tree).
set -eu
exe=$1
work=$2
runs=${3:-6}
rounds=${4:-3}
fail() {
    echo "$*" >&2
    exit 1
}
rm -rf "$work"
mkdir -p "$work"
script="$work/new_hero.ghs"
printf 'set GlobalData.SaveIndex 1\ncall PlayerData.LoadPlayerData 1\n' >"$script"

round=1
while [ "$round" -le "$rounds" ]; do
    here="$work/round-$round"
    mkdir -p "$here/config"
    config="$here/config/settings.toml"
    pids=""
    n=1
    while [ "$n" -le "$runs" ]; do
        "$exe" play --headless --script "$script" --data-dir "$here/data-$n" --config "$config" \
            --seed "$n" >"$here/run-$n.txt" 2>&1 &
        pids="$pids $!"
        n=$((n + 1))
    done
    n=1
    for pid in $pids; do
        wait "$pid" || { cat "$here/run-$n.txt"; fail "round $round: first run $n failed"; }
        n=$((n + 1))
    done

    stored=$(grep -c '^key = ' "$config" || true)
    [ "$stored" = 1 ] || fail "round $round: $config holds $stored keys"
    n=1
    while [ "$n" -le "$runs" ]; do
        "$exe" save check --slot 1 --data-dir "$here/data-$n" --config "$config" \
            || fail "round $round: the hero of data-$n does not load with the key in $config"
        n=$((n + 1))
    done
    made=$(cat "$here"/data-*/gloomhold.log | grep -c 'A new save key and vector were stored' || true)
    [ "$made" = 1 ] || fail "round $round: $made games say they made the key"
    temps=$(ls -A "$here/config" | grep -c 'tmp' || true)
    [ "$temps" = 0 ] || fail "round $round: temp files are left beside $config: $(ls -A "$here/config")"
    [ "$(stat -c %a "$config")" = 600 ] || fail "round $round: $config is not mode 600"
    round=$((round + 1))
done
echo "$rounds rounds of $runs first runs on one settings file: every hero loads with its one key"
