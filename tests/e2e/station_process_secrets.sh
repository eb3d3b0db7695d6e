#!/usr/bin/env bash
# What another process of the user can learn from a running station: ZORRPT started with
# the owner password (and a new one for a rekey) in its environment wipes both from it, and
# it writes no core file (its limit is 0; not dumpable, so /proc shows root as its owner).
# Usage: station_process_secrets.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" >/dev/null || fail "zoradmin init failed"
export ZOR_NEW_OWNER_PASSWORD="e2e-new-owner-pass"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 "cd '$data' && exec '$build/ZORRPT'"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null
wait_for "EXIT REPORT MENU"

pid=$(tmux -L "$socket" list-panes -t zor -F '#{pane_pid}')
[ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$build/ZORRPT")" ] || fail "pane $pid is not ZORRPT"

environment=$(tr '\0' '\n' < "/proc/$pid/environ")
for secret in "$ZOR_OWNER_PASSWORD" "$ZOR_NEW_OWNER_PASSWORD"; do
    ! grep -qF -- "$secret" <<< "$environment" || fail "a password is still in the station's environment"
done
grep -q '^TERM=' <<< "$environment" || fail "the environment itself is gone"

grep -E '^Max core file size +0 +0 ' "/proc/$pid/limits" >/dev/null || fail "core files are allowed: $(grep core "/proc/$pid/limits")"
if [ "$(id -u)" != 0 ]; then
    [ "$(stat -c %u "/proc/$pid/environ")" = 0 ] || fail "the station is dumpable"
fi

keys F12
deadline=$((SECONDS + 10))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "ZORRPT did not end on F12"
    sleep 0.2
done
echo "PASS"
