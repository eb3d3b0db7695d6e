#!/usr/bin/env bash
# ZORBILL in a real terminal on the demo company: add an order rated with F8 and set ready,
# bill the ready orders with their invoices to LPT1 (a file), record a payment; then
# ZORRPT's Billing Ready Report no longer lists the order and Revenue By Dates over today
# lists it with the same amounts; the order's invoice page is compared with the page expected.
# Usage: zorbill_freight_bill.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
echo 'LPT1 = { file = "lpt1.txt" }' >>"$data/zor.toml"
# A shipper, a consignee and the shipper's rate to it, known to this script.
printf 'ACCTCODE,COMPANY,ADDRESS,CITY,STATE,ZIP\n901,E2E GRAIN COOP,12 ELEVATOR RD,AMES,IA,50010\n902,E2E FOODS,4 DOCK ST,OMAHA,NE,68102\n' >"$work/accounts.csv"
printf 'RCODE,SHIPACCT,CONSACCT,R10M,R24M,MILES\n9001,901,902,5.00,4.00,300\n' >"$work/rates.csv"
(cd "$data" && "$build/zoradmin" import ACCOUNTS.DAT "$work/accounts.csv" >/dev/null &&
    "$build/zoradmin" import RATES.DAT "$work/rates.csv" >/dev/null) || fail "zoradmin import failed"
today_typed=$(date +%m%d%y)
today=$(date +%-m/%d/%y)
printf -v today_field '%8s' "$today"

start_program() {
    end_session
    rm -f "$work/status"
    tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
        "cd '$data' && '$build/$1'; echo \$? > '$work/status'; sleep 60"
    tmux -L "$socket" set-option -g escape-time 0 >/dev/null
}
wait_status() { expect_exit 0 "$1"; }
start_program ZORBILL
wait_for "FREIGHT BILLS"
wait_for "Exit Freight Bills"
keys Enter                                   # Freight Bills
wait_for "FREIGHT BILLS UPDATE"
keys IC                                      # Ins: a new order
wait_for "(Page 1)    FREIGHT BILL"
pro=$(screen_text | sed -n 's/.*PRO Number *│ *\([0-9]*\).*/\1/p' | head -n 1)
[ -n "$pro" ] || fail "no PRO number on the new order"
keys Enter "$today_typed" Enter Enter       # book date today, picked up today, no delivery yet
keys 901 Enter 902 Enter Enter               # shipper, consignee, bill-to the shipper
wait_for "E2E FOODS"
keys Enter Enter 12000 Enter 10 Enter 300 Enter "E2E BOL 1" Enter
keys F8                                      # the rate calculator on the order
wait_for "Act"
keys Escape
wait_for "TAKE \$600.00 AS THE RATED CHARGE? Y/N"
keys y
wait_gone "AS THE RATED CHARGE"
keys F10                                     # page 1 saved: page 2
wait_for "(Page 2)    CHARGES AND PAY"
wait_for "600.00"
keys Enter Enter Enter Enter YES Enter F10   # ready to bill, saved
wait_for "FREIGHT BILLS UPDATE"
wait_for "$pro"
keys Escape
wait_for "Exit Freight Bills"

keys Down Enter                              # Bill Ready Orders
wait_for "BILL READY ORDERS"
keys F10
wait_for "LPT1: LPT2:"
keys Enter                                   # LPT1
wait_for "BILLED" 90                        # shown once the invoices are printed
keys Enter

keys Down Enter                              # Record Payments
wait_for "RECORD A PAYMENT"
keys "$pro" Enter
wait_for "E2E GRAIN COOP"
keys 100 Enter
wait_for "PAYMENT RECORDED"
keys Enter Escape
wait_for "Exit Freight Bills"
keys End Enter
wait_status ZORBILL

# The order's invoice: the page of 66 lines that holds its PRO number.
awk -v pro="$pro" '{ page[NR % 66] = $0; if (NR % 66 == 0) { found = 0; for (i = 0; i < 66; i++) if (index(page[i], "PRO NUMBER   " pro)) found = 1;
     if (found) for (i = 1; i <= 66; i++) print page[i % 66] } }' "$data/lpt1.txt" | tr -d '\r' >"$work/invoice.txt"
[ "$(wc -l <"$work/invoice.txt")" -eq 66 ] || fail "no invoice page of 66 lines for PRO $pro in lpt1.txt"
printf -v pro_field '%6s' "$pro"
sed -e "s|@TODAY@|$today_field|g" -e "s|@PRO@|$pro_field|g" "$(dirname "$0")/expected/zorbill_invoice.txt" >"$work/expected.txt"
diff "$work/expected.txt" "$work/invoice.txt" >&2 || fail "the invoice of PRO $pro differs from the page expected"

# ZORRPT: the Billing Ready Report no longer lists it; Revenue By Dates over today does.
rm -f "$data/lpt1.txt"
start_program ZORRPT
wait_for "EXIT REPORT MENU"
keys End Left Left Enter                     # SELECT PRINTER PORT
wait_for "LPT1: LPT2:"
keys Enter
wait_gone "LPT1: LPT2:"
keys Home Enter                              # Billing Ready Report
wait_report "$data/lpt1.txt"
grep -qa "^ *$pro " "$data/lpt1.txt" && fail "the Billing Ready Report still lists PRO $pro"
mv "$data/lpt1.txt" "$work/ready.txt"
keys Home R Enter                            # Revenue By Dates opens the date menu
wait_for "BILLDATE RANGE REPORTS"
keys "$today_typed" Enter "$today_typed" Enter Enter
wait_report "$data/lpt1.txt"
keys F12
wait_gone "BILLDATE RANGE REPORTS"
keys Escape
wait_status ZORRPT
line=$(grep -a "^ *$pro " "$data/lpt1.txt" | tr -d '\r' | tr -s ' ' | sed 's/^ //') ||
    fail "Revenue By Dates over today does not list PRO $pro"
# PRO number, bill date, book date, pick-up date, gross revenue, total bill
expected_line="$pro $today $today $today \$600.00 \$600.00"
[ "$line" = "$expected_line" ] || fail "Revenue By Dates shows '$line', not '$expected_line'"

echo "PASS: PRO $pro rated with F8, billed with its invoice, paid, and reported by ZORRPT"
