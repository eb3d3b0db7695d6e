#!/usr/bin/env bash
# The key cost of the data files: no environment variable lowers it for the real zoradmin,
# and a file whose stored cost this system never writes (100,000,000 passes) is refused at
# once in the stop window, as a file that is not ours, instead of deriving for hours; SIGTERM
# then ends the station.
# Usage: data_file_key_cost.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
ZOR_TEST_MINIMUM_KDF=1 "$build/zoradmin" init "$data" >/dev/null || fail "zoradmin init failed"
checked=$("$build/zoradmin" check "$data") || fail "zoradmin check failed: $checked"
! grep -q "warning" <<< "$checked" || fail "the environment lowered the key cost: $checked"
meta() { sqlite3 "$data/ACCOUNTS.DAT" "SELECT value FROM meta WHERE name = '$1'"; }
cost="$(meta kdf_ops) $(meta kdf_mem)"
[ "$cost" = "2 19922944" ] || fail "ACCOUNTS.DAT was written at $cost, not at the standard cost (2 passes over 19 MiB)"

sqlite3 "$data/AGTSLS.DAT" "UPDATE meta SET value = 100000000 WHERE name = 'kdf_ops'"
tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 "cd '$data' && exec '$build/ZORFILES'"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null
wait_for "NOT A DATA FILE OF THIS SYSTEM" 10
wait_for "agtsls" 1

pid=$(tmux -L "$socket" list-panes -t zor -F '#{pane_pid}')
kill -TERM "$pid"
deadline=$((SECONDS + 5))
while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "ZORFILES did not end on SIGTERM"
    sleep 0.2
done
echo "PASS"
