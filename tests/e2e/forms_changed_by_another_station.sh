#!/usr/bin/env bash
# Two stations change one customer at once, in real terminals on one demo data directory:
# station 1 changes the phone and saves; station 2, which had changed the address, saves,
# is told another station changed the record, sees the phone marked, keeps its changes with
# F5 and saves with F10. The exported record has both changes.
# Usage: forms_changed_by_another_station.sh BUILD_DIR
set -euo pipefail

source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"

start_two_stations "$data"

# Both open the first customer of the list for a change.
both_change_first_customer

# Station 2: the address (field 8, six fields on from the agent code), not saved yet.
for _ in 1 2 3 4 5 6; do keys2 Enter; done
keys2 -l "77 STATION TWO RD"
keys2 Enter

# Station 1: phone 1 (field 15, thirteen fields on), saved.
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13; do keys Enter; done
keys DC
keys -l 5155550199
keys F10
wait_for "ACCOUNTS UPDATE"

# Station 2 saves: refused, with the phone marked (bright white on magenta).
keys2 F10
wait_for2 "CHANGED BY ANOTHER STATION - F5 KEEPS YOUR CHANGES"
wait_for2 "(515) 555-0199"
text2 | grep -qF "77 STATION TWO RD" && fail "station 2 still shows its address before F5"
tmux -L "$socket" capture-pane -t zor2 -p -e | grep -F "555-0199" | grep -qE $'\e\\[([0-9]+;)*45m' ||
    fail "the phone the other station changed is not marked"
keys2 F5
wait_for2 "77 STATION TWO RD"
keys2 F10
wait_for2 "ACCOUNTS UPDATE"

leave_both_stations

(cd "$data" && "$build/zoradmin" export ACCOUNTS.DAT "$work/accounts.csv") || fail "zoradmin export failed"
line=$(grep -F "77 STATION TWO RD" "$work/accounts.csv") || fail "station 2's address was not saved"
grep -qF "555-0199" <<<"$line" || grep -qF "5155550199" <<<"$line" ||
    fail "station 1's phone was lost: $line"
echo "PASS: both stations' changes are in the record"
