#!/usr/bin/env bash
# ZORFILES killed (SIGKILL, as by a power cut) while the add form of the accounts browse is
# open: the blank record the browse wrote for the add is marked in the file's holds, and the
# next program to open the file (here zoradmin check) removes it and says so. A second station
# whose add form is open keeps its record all the while.
# Usage: station_killed_in_add.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"
accounts() { (cd "$work/data" && "$build/zoradmin" export ACCOUNTS.DAT); }
accounts > "$work/accounts.before"

# Waits up to 20 seconds for the text $2 on the screen of tmux session $1.
wait_on() {
    local deadline=$((SECONDS + 20))
    until tmux -L "$socket" capture-pane -t "$1" -p | grep -qF -- "$2"; do
        [ $SECONDS -lt $deadline ] || fail "$1: '$2' did not appear"
        sleep 0.2
    done
}

# Starts ZORFILES in tmux session $1 and opens the add form of the accounts browse; prints its pid.
open_add_form() {
    tmux -L "$socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 "cd '$work/data' && '$build/ZORFILES'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    wait_on "$1" "BASE FILES MENU"
    tmux -L "$socket" send-keys -t "$1" Down Enter
    wait_on "$1" "ACCOUNTS UPDATE"
    tmux -L "$socket" send-keys -t "$1" IC
    wait_on "$1" "Record will be Added"
    pgrep -P "$(tmux -L "$socket" display-message -p -t "$1" '#{pane_pid}')" -x ZORFILES
}

killed=$(open_add_form zor) || fail "the first station did not open its add form"
running=$(open_add_form live) || fail "the second station did not open its add form"
[ "$(accounts | wc -l)" -eq "$(($(wc -l < "$work/accounts.before") + 2))" ] ||
    fail "two add forms are open but their two new records are not on disk"

kill -KILL "$killed"
while kill -0 "$killed" 2>/dev/null; do sleep 0.1; done

check=$("$build/zoradmin" check "$work/data" 2>&1) || true
grep -qF "ACCOUNTS.DAT: 1 blank record(s) that a stopped station's add form left removed" <<< "$check" ||
    fail "check did not remove the killed station's new record: $check"
grep -qE "ACCOUNTS.DAT: record [0-9]+ being added by station P$running-" <<< "$check" ||
    fail "check did not list the running station's add: $check"
[ "$(accounts | wc -l)" -eq "$(($(wc -l < "$work/accounts.before") + 1))" ] ||
    fail "the running station's new record went too, or the killed one's stayed"

# The station removes its new record when Esc reaches it, which on a loaded machine may be
# well after the key was typed: the file is watched until then.
tmux -L "$socket" send-keys -t live Escape
deadline=$((SECONDS + 15))
until accounts | cmp -s - "$work/accounts.before"; do
    [ $SECONDS -lt $deadline ] || fail "the running station's abandoned add left its record"
    sleep 0.2
done
echo "PASS: a killed station's new record is removed by the next open; a running station's stays"
