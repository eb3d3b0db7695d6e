#!/usr/bin/env bash
# A trailer type and a label added through ZORFILES in a real terminal on a demo data
# directory, each seen in its list right after the save and again when the list is opened
# anew from the base files menu. A character code page 437 cannot hold (the euro sign) is
# refused with the terminal's bell, in the label entry and in the locator alike.
# Usage: small_files_add_to_lists.sh BUILD_DIR
set -euo pipefail

source "$(dirname "$0")/lib/session.bash" "$@"

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null
# Every bell the program rings adds a line to $work/bells.
tmux -L "$socket" set-option -g monitor-bell on >/dev/null
tmux -L "$socket" set-option -g bell-action any >/dev/null
tmux -L "$socket" set-hook -g alert-bell "run-shell 'echo bell >> $work/bells'" >/dev/null
bells() { [ -f "$work/bells" ] && wc -l < "$work/bells" || echo 0; }
# Waits up to 5 seconds for the count of bells to reach $1.
wait_bells() {
    local deadline=$((SECONDS + 5))
    until [ "$(bells)" -ge "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "$2 (bells: $(bells), wanted $1)"
        sleep 0.2
    done
}

wait_for "BASE FILES MENU"

# Item 7: the trailer types. Ins opens the form; its save prompt takes Enter.
keys Down Down Down Down Down Down Enter
wait_for "TRAILER TYPE"
wait_for "INS = ADD"
wait_for "CONESTGA"
keys IC
wait_for "TRLR TYPE   :"
wait_for "Record will be Added"
keys -l SPINE40
keys Enter
wait_for "CHECK WORK. F10 CONTINUE."
keys Enter
wait_gone "TRLR TYPE   :"
wait_for "SPINE40"

# Opened anew, the first page holds it: it sorts between REEFER and STEPDECK.
keys F12
wait_for "BASE FILES MENU"
wait_gone "INS = ADD"
keys Enter
wait_for "INS = ADD"
wait_for "SPINE40"

# Item 1: the labels. Enter on the label saves it at once.
keys F12
wait_for "BASE FILES MENU"
keys Up Up Up Up Up Up Enter
wait_for "LABELS AND DESCRIPTIONS"
wait_for "NOT IN TABLE?  INS = ADD"
keys IC
wait_for "Memory"
wait_for "Record will be Added"
before=$(bells)
keys -l "HAY €BALES"
wait_for "HAY BALES"
wait_bells $((before + 1)) "the euro sign in the label entry did not ring the bell"
keys Enter
wait_gone "Memory"
wait_for "HAY BALES"

# Opened anew, the locator finds it.
keys F12
wait_for "BASE FILES MENU"
wait_gone "NOT IN TABLE?"
keys Enter
wait_for "NOT IN TABLE?  INS = ADD"
before=$(bells)
keys -l "H€AY"
wait_for "HAY BALES"
wait_bells $((before + 1)) "the euro sign in the locator did not ring the bell"

keys F12
wait_for "BASE FILES MENU"
keys Escape
expect_exit 0 ZORFILES 15
echo "PASS: a trailer type and a label added on the demo data and seen in their lists"
