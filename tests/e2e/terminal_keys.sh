#!/usr/bin/env bash
# The terminal back end: a terminal narrower than 80 columns or shorter than 25 rows gets a
# message naming its size, F12 ends the program from there, and the screen comes when the
# terminal is made larger; arrow keys move the menu bar; F12 leaves like Ctrl-Esc.
# Usage: terminal_keys.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

"$build/zoradmin" init "$work/data" >/dev/null || fail "zoradmin init failed"

# Too narrow, too short, or both: the message names the real size, and F12 ends the program.
for size in 60x30 79x25 80x24; do
    cols=${size%x*} rows=${size#*x}
    rm -f "$work/status"
    tmux -L "$socket" -f /dev/null new-session -d -s zor -x "$cols" -y "$rows" \
        "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    wait_for "the terminal has $cols columns and $rows rows."
    keys Enter Down
    sleep 0.3
    screen_text | grep -qF "BASE FILES MENU" && fail "$size: the menu was drawn on a terminal too small for it"
    keys F12
    wait_file "$work/status" 15
    [ "$(cat "$work/status")" = "0" ] || fail "$size: ZORFILES ended with status $(cat "$work/status") on F12"
    end_session
done

rm -f "$work/status"
tmux -L "$socket" -f /dev/null new-session -d -s zor -x 70 -y 20 \
    "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "This screen needs at least 80 columns and 25 rows"
tmux -L "$socket" resize-window -t zor -x 80 -y 25
wait_for "BASE FILES MENU"

# The bar (bright white on blue) follows the arrow keys: two down from the first item, it
# lights the third.
bar_on_third() {
    tmux -L "$socket" capture-pane -t zor -p -e | grep -F $'\e[97m\e[44mPay To Company File' >/dev/null
}
wait_for "Pay To Company File"
! bar_on_third || fail "the bar starts on the third item"
tmux -L "$socket" send-keys -t zor Down Down
deadline=$((SECONDS + 10))
until bar_on_third; do
    [ $SECONDS -lt $deadline ] || fail "the bar did not come onto the third item"
    sleep 0.2
done

tmux -L "$socket" send-keys -t zor F12
expect_exit 0 ZORFILES 15
echo "PASS: small terminal, arrow keys and F12 in a terminal"
