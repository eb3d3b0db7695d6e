#!/usr/bin/env bash
# Expiring documents on the demo company in a real terminal: ZORFILES' base files menu
# counts the drivers' and carriers' papers expired and due on its bottom bar; ZORRPT's
# "Expiring Documents" asks for the days ahead and prints the same counts, listing the
# demo's expired DOT of driver 1.
# Usage: expiring_documents.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && '$build/ZORFILES'; '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "BASE FILES MENU"
wait_for " EXPIRED - "
counts=$(screen_text | sed -n 25p | grep -oE '[0-9]+ EXPIRED - [0-9]+ DUE') || fail "no count on the bottom bar"
expired=${counts%% EXPIRED*}
due=${counts##*- }; due=${due%% DUE}
[ "$expired" -ge 1 ] && [ "$due" -ge 1 ] || fail "the demo company should have papers expired and due: $counts"
keys F12
wait_for "PAYABLE AND RECEIVABLE"

keys Home E Enter                    # the first item starting with E
wait_for "DAYS AHEAD"
wait_for "[ 30]"
keys Enter
wait_file "$data/PRN.TXT" 30
deadline=$((SECONDS + 30))
until grep -qF "DOCUMENTS EXPIRED:" "$data/PRN.TXT" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the report did not end"
    sleep 0.2
done
report=$(tr -d '\r' < "$data/PRN.TXT")
grep -qF "EXPIRING DOCUMENTS" <<<"$report" || fail "no title"
grep -qF "EXPIRED OR DUE WITHIN 30 DAYS" <<<"$report" || fail "no days ahead line"
grep -qE "^ +-5 +[0-9 /]{8} DOT +DRIVER +1 " <<<"$report" || fail "driver 1's DOT, expired 5 days ago, is not listed"
grep -qE "DOCUMENTS EXPIRED: +$expired +DOCUMENTS DUE: +$due\$" <<<"$report" ||
    fail "the report's counts differ from the menu's $counts: $(grep -F 'DOCUMENTS EXPIRED' <<<"$report")"
wait_gone "EXPIRING DOCUMENTS"       # the days window closes after the run
keys F12
expect_exit 0 ZORRPT 10
