#!/usr/bin/env bash
# A customer through ZORFILES in a real terminal, on a demo data directory: added with every
# field of the form filled, found again with the locator, its city changed, and the change
# seen in the list.
# Usage: base_forms_customer.sh BUILD_DIR
set -euo pipefail

source "$(dirname "$0")/lib/session.bash" "$@"

# Waits for one screen line that holds both texts.
wait_for_line() {
    local deadline=$((SECONDS + ${3:-20}))
    until screen_text | grep -F -- "$1" | grep -qF -- "$2"; do
        [ $SECONDS -lt $deadline ] || fail "no line with '$1' and '$2'"
        sleep 0.2
    done
}

# Types a text into the field being edited and completes it with Enter.
field() {
    [ -n "$1" ] && keys -l "$1"
    keys Enter
}

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "BASE FILES MENU"
keys Down Enter
wait_for "ACCOUNTS UPDATE"

# Ins adds: the form opens on the next free number.
keys IC
wait_for "CUSTOMERS / ACCOUNTS FORM"
wait_for "Record will be Added"
field 3              # agent code: a demo agent
field 063025         # setup date
field REEFER         # trailer required: a demo trailer type
keys Right; field "" # call list: YES
field 25000.00       # credit limit
field "QUIXOTE PLASTICS"
field "12 ELM ST"
field AMES
field IA
field 50010
field 1234
field "MARY JONES"
field BUYER
field 5155551212
field "TOM JONES"
field OWNER
field 5155551213
field 5155551214
field "CANNED GOODS"  # product: a demo label
wait_for "CHECK WORK!  F10 TO SAVE."
keys Enter
wait_for "ACCOUNTS UPDATE"
wait_for_line "QUIXOTE PLASTICS" "AMES"

# Back to the menu, into the list again, and to the customer by the locator.
keys F12
wait_for "BASE FILES MENU"
keys Enter
wait_for "ACCOUNTS UPDATE"
keys -l QUIX
wait_for_bar_on "QUIXOTE PLASTICS"
keys Enter
wait_for "Record will be Changed"
for text in "QUIXOTE PLASTICS" "6/30/25" "REEFER" "\$25,000.00" "12 ELM ST" "50010-1234" "MARY JONES" \
    "(515) 555-1212" "(515) 555-1213" "(515) 555-1214" "TOM JONES" "OWNER" "BUYER" "CANNED GOODS"; do
    wait_for "$text" 5
done

# The city is field 9: seven fields on from the agent code.
for _ in 1 2 3 4 5 6 7; do keys Enter; done
keys -l BOONE
keys F10
wait_for "ACCOUNTS UPDATE"
wait_for_line "QUIXOTE PLASTICS" "BOONE"
if screen_text | grep -F "QUIXOTE PLASTICS" | grep -qF "AMES"; then fail "the old city still shows"; fi

keys F12
wait_for "BASE FILES MENU"
keys Escape
expect_exit 0 ZORFILES 15
echo "PASS: a customer added with every field, found with the locator and changed"
