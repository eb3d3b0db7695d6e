#!/usr/bin/env bash
# ZORRPT's menus in a real terminal, on a demo data directory whose ports COM1 and LPT1 are
# mapped to files: COM1 chosen with F10 becomes the report device, Esc on the port window
# keeps it, a list prints to com1.txt; the date range typed on the date menu shows again when
# it reopens; REPORT WRITER runs rpt.bat and the menu comes back; F12 (Ctrl-Esc) leaves.
# Usage: zorrpt_menus.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
{   # [printers] is the last table of the settings zoradmin writes
    echo 'COM1 = { file = "com1.txt" }'
    echo 'LPT1 = { file = "lpt1.txt" }'
} >> "$data/zor.toml"
printf 'echo "report writer ran in $(pwd)" > writer.txt\n' > "$data/rpt.bat"   # no run bit

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "PAYABLE AND RECEIVABLE"
wait_for "EXIT REPORT MENU"

# A letter moves the bar to the next item that starts with it: S S S is SELECT PRINTER PORT.
keys S S S Enter
wait_for "then F10 to continue"
keys Right Right Right F10          # COM1:
wait_gone "then F10 to continue"

# Back on the port window, the bar moves to LPT1: but Esc keeps COM1.
keys Enter
wait_for "then F10 to continue"
keys Home Escape
wait_gone "then F10 to continue"

# "Sales Agent List" prints to COM1's file.
keys Home S S Enter
wait_file "$data/com1.txt" 30
deadline=$((SECONDS + 30))
while screen_text | grep -qF "PRINTING"; do
    [ $SECONDS -lt $deadline ] || fail "the list did not end"
    sleep 0.2
done
[ "$(head -c 1 "$data/com1.txt" | od -An -c | tr -d ' ')" = '\r' ] || fail "com1.txt does not start with a carriage return"
grep -qF "MIDWEST FREIGHT LINES" "$data/com1.txt" || fail "com1.txt has no company heading"
[ ! -e "$data/lpt1.txt" ] || fail "Esc on the port window changed the device to LPT1"
[ ! -e "$data/PRN.TXT" ] || fail "the list went to the standard printer"

# "Shipper Activity" opens the date menu; the range typed stays for its next opening.
keys Home S Enter
wait_for "BILLDATE RANGE REPORTS"
keys 0 1 0 1 2 5 Enter 1 2 3 1 2 5 Enter End Enter   # then EXIT THIS MENU
wait_gone "BILLDATE RANGE REPORTS"
keys Enter
wait_for "BILLDATE RANGE REPORTS"
wait_for "1/01/25"
wait_for "12/31/25"
keys Escape                          # from the start date: out of the date menu
wait_gone "BILLDATE RANGE REPORTS"

# REPORT WRITER: the terminal goes to rpt.bat and comes back to the menu.
keys R R Enter
wait_file "$data/writer.txt"
grep -qF "report writer ran in $(cd "$data" && pwd -P)" "$data/writer.txt" \
    || grep -qF "report writer ran in $data" "$data/writer.txt" || fail "rpt.bat did not run in the data directory"
wait_for "EXIT REPORT MENU"
wait_for "PAYABLE AND RECEIVABLE"

keys F12
expect_exit 0 ZORRPT 15
echo "PASS: ZORRPT port window, date menu, report writer and Ctrl-Esc in a terminal"
