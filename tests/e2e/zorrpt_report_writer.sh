#!/usr/bin/env bash
# REPORT WRITER in a real terminal: rpt.bat starts on a cleared screen with the cursor on the
# bottom row; when it fails, what it said stays on the screen until a key is pressed, and a
# missing rpt.bat says so the same way; then the report menu comes back.
# Usage: zorrpt_report_writer.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
printf 'echo "THE WRITER COULD NOT FIND ITS FORMS"\nexit 3\n' > "$data/rpt.bat"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "printf 'EARLIER SHELL OUTPUT\n'; cd '$data' && '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null
wait_for "EXIT REPORT MENU"

keys R R Enter
wait_for "THE WRITER COULD NOT FIND ITS FORMS"
wait_for "rpt.bat ENDED WITH STATUS 3 - PRESS A KEY"
screen_text | grep -qF "EARLIER SHELL OUTPUT" && fail "rpt.bat ran under earlier output, not on a cleared screen"
# Started at row 25, column 1: its line and the message are the last rows, nothing above.
[ "$(screen_text | sed -n 1,20p | tr -d ' \n')" = "" ] || fail "rpt.bat did not start on the bottom row"
sleep 1
screen_text | grep -qF "PRESS A KEY" || fail "the message went before a key was pressed"
keys Enter
wait_for "EXIT REPORT MENU"
wait_gone "PRESS A KEY"

rm "$data/rpt.bat"
keys R R Enter
wait_for "cannot open rpt.bat"
wait_for "rpt.bat ENDED WITH STATUS"
sleep 1
screen_text | grep -qF "cannot open rpt.bat" || fail "the shell's message went before a key was pressed"
keys Enter
wait_for "EXIT REPORT MENU"

keys F12
deadline=$((SECONDS + 15))
until [ -s "$work/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "ZORRPT did not end on F12"
    sleep 0.2
done
echo "PASS: REPORT WRITER runs on a cleared screen and its failure stays until a key"
