#!/usr/bin/env bash
# ZORFILES in a real terminal on the demo company: open "Customers & Accounts", type the first
# letters of a company from the middle of the list and see the selection bar on the first
# company with those letters; Ctrl-Esc (F12) goes back to the menu.
# Usage: browse_accounts_locator.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
(cd "$data" && "$build/zoradmin" export ACCOUNTS.DAT "$work/accounts.csv") || fail "zoradmin export failed"

# The companies in list order (names compare upper-cased, as bytes); one from the middle,
# its first letters, and the first company that the letters find.
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
         !/"/ && $col["COMPANY"] != "" { print toupper($col["COMPANY"]) }' "$work/accounts.csv" |
    LC_ALL=C sort >"$work/companies"
count=$(wc -l <"$work/companies")
[ "$count" -gt 20 ] || fail "the demo company has only $count accounts"
middle=$(sed -n "$((count / 2))p" "$work/companies")
typed=${middle:0:6}
typed=${typed%% *}
expected=$(awk -v p="$typed" 'index($0, p) == 1 { print; exit }' "$work/companies")
[ -n "$expected" ] || fail "no company begins '$typed'"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "Exit Base Files"
keys Down Enter                   # Customers & Accounts
wait_for "ACCOUNTS UPDATE"
wait_for "] COMPANY NAME"
keys -l "$typed"
wait_for "[$typed"
wait_for_bar_on "$expected"

keys F12                          # Ctrl-Esc: back to the menu
wait_for "BASE FILES MENU"
screen_text | grep -qF "ACCOUNTS UPDATE" && fail "the browse window is still shown"
keys Escape
expect_exit 0 ZORFILES 15
echo "PASS: the accounts browse puts the bar on '$expected' after '$typed'"
