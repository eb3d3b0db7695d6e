#!/usr/bin/env bash
# The rate calculator in a real terminal: on a demo data directory, open the rate file from
# the base files menu, pick a shipper that has rates, open its first rate, press F8, type a
# weight and its breaks, and read the charges; F12 leaves the calculator, the form and the
# browse, and the rate is left as it was.
# Usage: rates_calculator.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

# The screen row that holds $1, or fails.
row_with() {
    local line
    line=$(screen_text | grep -F -- "$1" | head -1) || true
    [ -n "$line" ] || fail "no row shows '$1'"
    printf '%s\n' "$line"
}

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"
(cd "$work/data" && "$build/zoradmin" export RATES.DAT "$work/rates.csv") || fail "export of the rates failed"
# The shipper and the rate per mile of the first rate in the file.
IFS=, read -r rcode _ shipper _ _ _ _ _ _ _ rpm _ < <(sed -n 2p "$work/rates.csv")
[ -n "$shipper" ] || fail "the demo company has no rates"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "Rate Data File"
for _ in 1 2 3 4 5 6 7 8 9; do keys Down; done
keys Enter
wait_for "RATE FILE UPDATE"
wait_for "SHIP ACCT"

keys "$shipper" Enter
wait_for "$(printf '%5s    %4s' "$shipper" "$rcode")"
# Only the shipper's rates are listed.
screen_text | sed -n 12,20p | grep -vF "│                                                                          │" |
    awk -v s="$shipper" '{ if ($2 != s) { print; bad = 1 } } END { exit bad }' \
    || fail "a rate of another shipper is listed"

keys Enter
wait_for "RATE FILE FORM"
wait_for "<F8> = CALCULATOR"
keys F8
wait_for "RATE CALCULATOR - CTRL-ESC WHEN FINISHED"

keys 9 5 0 0 Enter 5 Enter 1 2 5 0 Enter 1 0 Enter 1 0 0 0 Enter
wait_for "Weight To Calc         9,500"
row_with "Low Wt Brk Rate x Act" | grep -qF '$1,187.50' || fail "the charge at the under break"
row_with "Hi Wt Brk Rate x Min" | grep -qF '$1,000.00' || fail "the charge at the over break's minimum"
row_with "Minimum Charges" | grep -qF '$1,000.00' || fail "the minimum charge"
row_with "Weight Break To Use" | grep -qE 'Use +10 ' || fail "the break to use"
row_with "Rate To Use" | grep -qF '$10.00' || fail "the rate to use"
row_with "Minimum Rate Per Mile" | grep -qF "\$$rpm" || fail "the rate file's rate per mile $rpm"

keys F12
wait_gone "RATE CALCULATOR"
wait_for "RATE FILE FORM"
keys F12
wait_gone "RATE FILE FORM"
wait_for "RATE FILE UPDATE"
keys F12
wait_gone "RATE FILE UPDATE"
wait_for "Exit Base Files"
keys Escape
expect_exit 0 ZORFILES 15

(cd "$work/data" && "$build/zoradmin" export RATES.DAT "$work/after.csv") || fail "export after the run failed"
cmp -s "$work/rates.csv" "$work/after.csv" || fail "the rate file changed"
echo "PASS: rate calculator over a demo rate in a terminal"
