#!/usr/bin/env bash
# ZORFILES in a real terminal on the demo company: open "Customers & Accounts", type the first
# letters of a company from the middle of the list and see the selection bar on the first
# company with those letters; Ctrl-Esc (F12) goes back to the menu.
# Usage: browse_accounts_locator.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
socket="zor-e2e-$$"
export ZOR_OWNER_PASSWORD="e2e-owner-pass"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if tmux -L "$socket" has-session -t zor 2>/dev/null; then
        echo "--- screen ---" >&2
        tmux -L "$socket" capture-pane -t zor -p >&2 || true
    fi
    exit 1
}

screen_text() { tmux -L "$socket" capture-pane -t zor -p; }
keys() { tmux -L "$socket" send-keys -t zor "$@"; }

wait_for() {
    local deadline=$((SECONDS + ${2:-20}))
    until screen_text | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || fail "'$1' did not appear"
        sleep 0.2
    done
}

# The screen row that shows text under the selection bar (light grey background, SGR 47).
wait_for_bar_on() {
    local deadline=$((SECONDS + ${2:-20}))
    until tmux -L "$socket" capture-pane -t zor -p -e | grep -F -- "$1" | grep -qF $'\e[47m'; do
        [ $SECONDS -lt $deadline ] || fail "the bar is not on '$1'"
        sleep 0.2
    done
}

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
deadline=$((SECONDS + 15))
until [ -s "$work/status" ]; do
    [ $SECONDS -lt $deadline ] || fail "ZORFILES did not end on Esc"
    sleep 0.2
done
[ "$(cat "$work/status")" = "0" ] || fail "ZORFILES ended with status $(cat "$work/status")"
echo "PASS: the accounts browse puts the bar on '$expected' after '$typed'"
