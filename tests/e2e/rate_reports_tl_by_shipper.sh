#!/usr/bin/env bash
# ZORRPT in a real terminal: on a demo data directory whose port LPT2 is mapped to a file,
# choose LPT2 on the port window, print "TL Rates By Shipper", and read the file: 66-line
# pages, every rate of the rate file under its shipper, shippers in ascending account order.
# Usage: rate_reports_tl_by_shipper.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
echo 'LPT2 = { file = "lpt2.txt" }' >> "$data/zor.toml"   # [printers] is the last table
(cd "$data" && "$build/zoradmin" export RATES.DAT "$work/rates.csv") || fail "export of RATES.DAT"
(cd "$data" && "$build/zoradmin" export ACCOUNTS.DAT "$work/accounts.csv") || fail "export of ACCOUNTS.DAT"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "TL Rates By Shipper"
wait_for "EXIT REPORT MENU"

# A letter moves the bar to the next item that starts with it: S S S is SELECT PRINTER PORT.
keys S S S Enter
wait_for "SELECT PRINTER PORT"
wait_for "LPT2:"
keys Right Enter
wait_gone "then F10 to continue"

# From SELECT PRINTER PORT, the fourth item starting with T is "TL Rates By Shipper".
keys T T T T Enter
report="$data/lpt2.txt"
wait_report "$report" 30
wait_for "TL Rates By Shipper"

# The device opened afresh with a carriage return, then whole pages of 66 lines.
[ "$(head -c 1 "$report" | od -An -c | tr -d ' ')" = '\r' ] || fail "the report does not start with a carriage return"
lines=$(tr -cd '\n' < "$report" | wc -c)
[ "$lines" -gt 0 ] && [ $((lines % 66)) -eq 0 ] || fail "$lines line feeds are not whole 66-line pages"
pages=$((lines / 66))
titled=$(tr -d '\r' < "$report" | awk 'NR % 66 == 3 && substr($0, 24, 25) == "TL RATE REPORT BY SHIPPER"' | wc -l)
[ "$titled" -eq "$pages" ] || fail "$titled of $pages pages carry the title on their third line"
# Readers here read to the end: one that stops early (grep -q, awk's exit) can leave the
# writer before it with SIGPIPE, which pipefail turns into a silent failure of the script.
tr -d '\r' < "$report" | awk 'NR % 66 == 4' | grep -F "MIDWEST FREIGHT LINES" >/dev/null || fail "the company line is missing"
tr -d '\r' < "$report" | awk 'length($0) > 80 { exit 1 }' || fail "a line is longer than 80 columns"

# Every rate with a shipper prints once; every shipper heads one group, in ascending order.
rates=$(awk -F, 'NR > 1 && $3 != 0' "$work/rates.csv" | wc -l)
printed=$(grep -c '\*\*\*RCODE\*\*' "$report" || true)
[ "$printed" -eq "$rates" ] || fail "$printed rates printed, $rates in the rate file"
shippers=$(awk -F, 'NR > 1 && $3 != 0 { print $3 }' "$work/rates.csv" | sort -n | uniq)
headed=$(tr -d '\r' < "$report" | awk '/\(SHIPACCT\)/ { print substr($0, 6, 5) + 0 }')
[ "$headed" = "$shippers" ] || fail "the shipper headings are not the shippers of the rate file in ascending order"

# The first heading names the first shipper's account.
first=${shippers%%$'\n'*}
name=$(tr -d '\r' < "$report" | awk '/\(SHIPACCT\)/ && !seen++ { print substr($0, 25, 25) }' | sed 's/ *$//')
awk -F, -v code="$first" -v name="$name" '$1 == code && index($0, name) { found = 1 } END { exit !found }' \
    "$work/accounts.csv" || fail "shipper $first is headed '$name', not its account's name"

keys Escape
expect_exit 0 ZORRPT 15
echo "PASS: TL Rates By Shipper printed to LPT2 mapped to a file ($pages pages, $printed rates)"
