#!/usr/bin/env bash
# ZORFILES ended while the add form of the accounts browse is open: by SIGHUP, SIGTERM or
# SIGINT sent to it, or by closing its terminal. The new record the browse wrote for the add
# goes again (the accounts export is as before), the program ends with 128 + the signal, and
# the terminal is given back as it was (modes, main screen).
# Usage: browse_add_hangup.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"
accounts() { (cd "$work/data" && "$build/zoradmin" export ACCOUNTS.DAT); }
accounts > "$work/accounts.before"

# Starts ZORFILES in a fresh session and opens the add form of the accounts browse; sets $pid.
open_add_form() {
    end_session
    rm -f "$work/status" "$work/stty.before" "$work/stty.after"
    tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
        "cd '$work/data' && stty -g > '$work/stty.before' && '$build/ZORFILES'; echo \$? > '$work/status'; stty -g > '$work/stty.after'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    wait_for "BASE FILES MENU"
    keys Down Enter
    wait_for "ACCOUNTS UPDATE"
    keys IC
    wait_for "Record will be Added"
    local shell_pid
    shell_pid=$(tmux -L "$socket" display-message -p -t zor '#{pane_pid}')
    pid=$(pgrep -P "$shell_pid" -x ZORFILES) || fail "no ZORFILES under the pane's shell"
    [ "$(accounts | wc -l)" -eq "$(($(wc -l < "$work/accounts.before") + 1))" ] ||
        fail "the add form is open but no new record is on disk"
}

wait_ended() {
    local deadline=$((SECONDS + 15))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "ZORFILES ($1) did not end"
        sleep 0.2
    done
}

for case in HUP:1 TERM:15 INT:2; do
    sig=${case%%:*} number=${case##*:}
    open_add_form
    kill -"$sig" "$pid"
    wait_ended "SIG$sig"
    wait_file "$work/stty.after" 10
    [ "$(cat "$work/status")" = "$((128 + number))" ] ||
        fail "SIG$sig: ZORFILES ended with status $(cat "$work/status")"
    cmp -s "$work/stty.before" "$work/stty.after" || fail "SIG$sig: the terminal modes were not restored"
    [ "$(tmux -L "$socket" display-message -p -t zor '#{alternate_on}')" = "0" ] ||
        fail "SIG$sig: the terminal was left on the program's screen"
    accounts | cmp -s - "$work/accounts.before" || fail "SIG$sig: the accounts file changed"
done

# The terminal itself goes away: the program gets SIGHUP and its reads fail from then on.
open_add_form
tmux -L "$socket" kill-session -t zor
wait_ended "terminal closed"
accounts | cmp -s - "$work/accounts.before" || fail "terminal closed: the accounts file changed"

echo "PASS: a station ended during an add leaves no new record behind and gives the terminal back"
