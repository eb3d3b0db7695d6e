#!/usr/bin/env bash
# ZORRPT in a real terminal on the demo company: choose LPT1 (mapped to a file in zor.toml),
# type a bill-date range on the date menu, print "Shipper Activity" and then "Agent Commsion
# Report", and check each file: its first page header, and the last account total of the
# activity report and the report totals of the commission report against the orders exported
# from ORDERS.DAT.
# Usage: order_reports_date_range.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
echo 'LPT1 = { file = "lpt1.txt" }' >>"$data/zor.toml"
(cd "$data" && "$build/zoradmin" export ORDERS.DAT "$work/orders.csv") || fail "zoradmin export failed"
! grep -q '"' "$work/orders.csv" || fail "the orders export has quoted fields; this script reads plain CSV"

# The range: from 60 to 30 days ago, typed as mm/dd/yy; the same as yyyymmdd for awk.
start_typed=$(date -d '60 days ago' +%m%d%y)
end_typed=$(date -d '30 days ago' +%m%d%y)
start_day=$(date -d '60 days ago' +%Y%m%d)
end_day=$(date -d '30 days ago' +%Y%m%d)
today=$(date +%-m/%d/%y)
printf -v today_field '%8s' "$today"

# What the orders say: the last shipper (highest SHIPACCT) with an order in range and its total
# billing; and the commission report's totals over the orders with an agent.
read -r last_shipper last_total agent_gross agent_pay < <(awk -F, -v from="$start_day" -v to="$end_day" '
    NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
    {
        split($col["BILLDATE"], d, "/")
        if ($col["BILLDATE"] == "") next
        day = d[3] d[1] d[2]
        if (day < from || day > to) next
        ship = $col["SHIPACCT"] + 0
        if (!seen || ship > last) { last = ship; total = 0; seen = 1 }
        if (ship == last) total += $col["TOTALBILL"]
        if ($col["AGTCODE"] + 0 > 0) {
            gross += $col["REV1"] + $col["REV2"] + $col["REV3"]
            pay += $col["AGTGROSS"]
        }
    }
    END { printf "%d %.2f %.2f %.2f\n", last, total, gross, pay }' "$work/orders.csv")
[ "$last_shipper" -gt 0 ] || fail "the demo company has no order billed from $start_day to $end_day"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "Billing Ready Report"
keys End Left Left Enter          # SELECT PRINTER PORT
wait_for "LPT1: LPT2:"
keys Enter                        # LPT1, the first port
wait_gone "LPT1: LPT2:"
keys Home Right Enter             # Shipper Activity opens the date menu
wait_for "BILLDATE RANGE REPORTS"
keys "$start_typed" Enter "$end_typed" Enter
keys Down Enter                   # Shipper Activity on the date menu
wait_report "$data/lpt1.txt"
mv "$data/lpt1.txt" "$work/shipper.txt"

keys Down Down Down Enter         # Agent Commsion Report
wait_report "$data/lpt1.txt"
mv "$data/lpt1.txt" "$work/agents.txt"

keys F12                          # leaves the date menu (Ctrl-Esc)
wait_gone "BILLDATE RANGE REPORTS"
keys Escape
expect_exit 0 ZORRPT 15

# The first page header: a carriage return first, then two line feeds, the title line and the
# company line, and two empty lines.
company="    MIDWEST FREIGHT LINES           DES MOINES                 IA"$'\r'
header=$(head -n 6 "$work/shipper.txt" | od -An -c | tr -s ' \n' ' ')
expected=$(printf '\r\n\n\r%24s%s %s\r\n%s\n\n\n' "" "SHIPPER ACTIVITY REPORT" "$today_field" "$company" | od -An -c | tr -s ' \n' ' ')
[ "$header" = "$expected" ] || fail "the first page header of Shipper Activity is$header, not$expected"

lines=$(wc -l <"$work/shipper.txt")
[ $((lines % 66)) -eq 0 ] || fail "Shipper Activity printed $lines lines, not whole pages of 66"

# The last account: its heading shows the last shipper, its total the sum of its orders.
heading=$(grep -a '^ *[0-9]*  (' "$work/shipper.txt" | tail -n 1)
[ "$(echo "$heading" | awk '{ print $1 + 0 }')" = "$last_shipper" ] || fail "the last account heading is '$heading', not account $last_shipper"
printed=$(grep -a "TOTAL BILLING THIS PERIOD" "$work/shipper.txt" | tail -n 1 | tr -d '\r' | awk '{ gsub(/[$,]/, "", $NF); print $NF }')
[ "$printed" = "$last_total" ] || fail "the last account total is $printed, the orders of account $last_shipper add up to $last_total"

# The commission report: its header and its report totals.
sed -n 3p "$work/agents.txt" | grep -qF "AGENT COMMISSION REPORT $today_field" || fail "the agent commission header is '$(sed -n 3p "$work/agents.txt")'"
# A gross total of a million or more does not fit $###,##0.00 and prints as asterisks.
awk -v g="$agent_gross" 'BEGIN { exit !(g >= 1000000) }' && agent_gross="***********"
totals=$(grep -a "REPORT TOTALS" "$work/agents.txt" | tr -d '\r$,' | awk '{ print $3, $4 }')
[ "$totals" = "$agent_gross $agent_pay" ] || fail "the agent report totals are '$totals', the orders give '$agent_gross $agent_pay'"

echo "PASS: Shipper Activity (last account $last_shipper, \$$last_total) and agent commissions printed to LPT1"
