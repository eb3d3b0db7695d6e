#!/usr/bin/env bash
# The programs on files kept on a PostgreSQL server: the demo company made in a directory is
# migrated into a schema of a private server; ZORRPT prints Shipper Activity to a file from
# both and the two are the same byte for byte; then two ZORFILES stations on the server change
# one customer, the second is told of the first's save, keeps its own change with F5 and saves,
# and the record on the server has both changes.
# Usage: server_storage_form_and_report.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"
source "$(dirname "$0")/lib/pg_server.bash"

local_dir="$work/local"
server_dir="$work/server"
"$build/zoradmin" init "$local_dir" --demo --seed 23 >/dev/null || fail "zoradmin init --demo failed"
echo 'LPT1 = { file = "lpt1.txt" }' >>"$local_dir/zor.toml"

pg_create_database office
connection=$(pg_connection office)
"$build/zoradmin" migrate "$local_dir" "$connection" >"$work/migrate.txt" || { cat "$work/migrate.txt" >&2; fail "zoradmin migrate failed"; }
grep -qF "ORDERS.DAT: " "$work/migrate.txt" || fail "migrate did not report the orders: $(cat "$work/migrate.txt")"

# The server's stations: the same settings with the files on the server.
mkdir -m 0770 "$server_dir"
cp "$local_dir/zor.toml" "$server_dir/zor.toml"
printf '\n[storage]\nengine = "postgresql"\nconnection = "%s"\n' "$connection" >>"$server_dir/zor.toml"
"$build/zoradmin" check "$server_dir" >"$work/check.txt" || { cat "$work/check.txt" >&2; fail "zoradmin check on the server failed"; }

start_typed=$(date -d '90 days ago' +%m%d%y)
end_typed=$(date -d '30 days ago' +%m%d%y)

# Prints Shipper Activity for the range from the directory $1 into $work/$2.
print_shipper_activity() {
    local dir=$1 out=$2
    rm -f "$work/status"
    tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
        "cd '$dir' && '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    wait_for "Billing Ready Report"
    keys End Left Left Enter          # SELECT PRINTER PORT
    wait_for "LPT1: LPT2:"
    keys Enter                        # LPT1
    wait_gone "LPT1: LPT2:"
    keys Home Right Enter             # Shipper Activity opens the date menu
    wait_for "BILLDATE RANGE REPORTS"
    keys "$start_typed" Enter "$end_typed" Enter
    keys Down Enter
    wait_report "$dir/lpt1.txt"
    cp "$dir/lpt1.txt" "$work/$out"
    keys F12
    wait_gone "BILLDATE RANGE REPORTS"
    keys Escape
    expect_exit 0 ZORRPT 15
    end_session
}

print_shipper_activity "$local_dir" local.txt
print_shipper_activity "$server_dir" server.txt
[ "$(grep -ac "TOTAL BILLING THIS PERIOD" "$work/local.txt")" -gt 0 ] || fail "the report has no account"
# Every page's title ends with the day it was printed, which differs between two runs on
# either side of midnight; everything else is compared byte for byte.
undated() { sed -E 's|(SHIPPER ACTIVITY REPORT) [ 0-9/]{8}(\r?)$|\1 (day)\2|' "$1"; }
cmp <(undated "$work/local.txt") <(undated "$work/server.txt") ||
    fail "Shipper Activity from the server differs from the one from the SQLite files"

# Two stations on the server change the first customer of the list.
rm -f "$work/status"
start_two_stations "$server_dir"
both_change_first_customer

for _ in 1 2 3 4 5 6; do keys2 Enter; done      # station 2: the address, not saved yet
keys2 -l "77 SERVER ROAD"
keys2 Enter
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13; do keys Enter; done   # station 1: phone 1, saved
keys DC
keys -l 5155550142
keys F10
wait_for "ACCOUNTS UPDATE"

keys2 F10
wait_for2 "CHANGED BY ANOTHER STATION - F5 KEEPS YOUR CHANGES"
wait_for2 "(515) 555-0142"
keys2 F5
wait_for2 "77 SERVER ROAD"
keys2 F10
wait_for2 "ACCOUNTS UPDATE"

leave_both_stations

(cd "$server_dir" && "$build/zoradmin" export ACCOUNTS.DAT "$work/accounts.csv") || fail "zoradmin export from the server failed"
line=$(grep -F "77 SERVER ROAD" "$work/accounts.csv") || fail "station 2's address was not saved on the server"
grep -qF "5155550142" <<<"$line" || grep -qF "555-0142" <<<"$line" || fail "station 1's phone was lost: $line"
echo "PASS: the same report from the server and the SQLite files; both stations' changes on the server"
