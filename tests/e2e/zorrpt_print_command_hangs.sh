#!/usr/bin/env bash
# ZORRPT with a print command that never ends: the report waits for it with F12 open on the
# bottom row; F12 gives it its grace time, shown there, then ends it and says so; SIGTERM
# while it waits ends ZORRPT and the command with it.
# Usage: zorrpt_print_command_hangs.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
# [printers] is the last table of the settings zoradmin writes. The command takes no input
# and never ends; it leaves its process id for the checks.
echo 'COM1 = { command = ["sh", "-c", "echo $$ > command.pid; exec sleep 300"] }' >> "$data/zor.toml"

start_zorrpt() {
    rm -f "$work/status" "$data/command.pid"
    tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
        "cd '$data' && sh -c 'echo \$\$ > \"$work/zorrpt.pid\"; exec \"$build/ZORRPT\"'; echo \$? > '$work/status'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    wait_for "EXIT REPORT MENU"
    keys S S S Enter                     # SELECT PRINTER PORT
    wait_for "then F10 to continue"
    keys Right Right Right F10           # COM1:
    wait_gone "then F10 to continue"
    keys Home S S Enter                  # Sales Agent List
    wait_file "$data/command.pid" 20
    wait_for "TO END - F12 GIVES UP" 20
}

gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^[^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

start_zorrpt
command_pid=$(cat "$data/command.pid")
keys F12
wait_for "IS STOPPED IN" 5
wait_for "PRINT COMMAND STOPPED" 20
wait_for "PRESS A KEY" 5
gone "$command_pid" || fail "the print command still runs after its grace time"
keys Enter
wait_for "EXIT REPORT MENU"
wait_gone "PRESS A KEY"

# SIGTERM while the report waits: ZORRPT ends in order and takes the command with it.
keys Home S S Enter
deadline=$((SECONDS + 20))
until [ -s "$data/command.pid" ] && [ "$(cat "$data/command.pid")" != "$command_pid" ]; do
    [ $SECONDS -lt $deadline ] || fail "the second report did not start its print command"
    sleep 0.2
done
command_pid=$(cat "$data/command.pid")
wait_for "TO END - F12 GIVES UP" 20
kill -TERM "$(cat "$work/zorrpt.pid")"
expect_exit 143 ZORRPT 10
gone "$command_pid" || fail "the print command outlived ZORRPT"
echo "PASS: a print command that never ends is given up with F12 and ended with ZORRPT"
