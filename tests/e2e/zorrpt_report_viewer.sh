#!/usr/bin/env bash
# ZORRPT in a real terminal on the demo company: Shipper Activity printed to LPT1 (a file),
# then to LPT3, which shows its reports on the screen. In the viewer: page down, find a
# shipper's name, F10 to LPT2 (a PDF), Esc back to the date menu. The PDF's text, read with
# pdftotext, is the file's text page by page.
# Usage: zorrpt_report_viewer.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

data="$work/data"
"$build/zoradmin" init "$data" --demo >/dev/null || fail "zoradmin init --demo failed"
cat >>"$data/zor.toml" <<'EOF'
LPT1 = { file = "lpt1.txt" }
LPT2 = { pdf = "reports/{report}.pdf" }
LPT3 = { view = true }
EOF
export TMPDIR="$work/tmp"   # where the viewer keeps the report: nothing may stay there
mkdir -p "$TMPDIR"

start_typed=$(date -d '60 days ago' +%m%d%y)
end_typed=$(date -d '30 days ago' +%m%d%y)

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$data' && TMPDIR='$TMPDIR' '$build/ZORRPT'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

# choose_port N: SELECT PRINTER PORT, the bar moved N ports right of where it stands.
choose_port() {
    keys End Left Left Enter
    wait_for "LPT1: LPT2:"
    local i
    for ((i = 0; i < $1; i++)); do keys Right; done
    keys Enter
    wait_gone "LPT1: LPT2:"
}

wait_for "Billing Ready Report"
choose_port 0                      # LPT1
keys Home Right Enter              # Shipper Activity opens the date menu
wait_for "BILLDATE RANGE REPORTS"
keys "$start_typed" Enter "$end_typed" Enter
keys Down Enter                    # Shipper Activity
wait_report "$data/lpt1.txt"
mv "$data/lpt1.txt" "$work/shipper.txt"
pages=$(($(tr -cd '\n' <"$work/shipper.txt" | wc -c) / 66))
[ "$pages" -ge 2 ] || fail "Shipper Activity printed $pages page(s); the viewer needs two to page"

# A shipper whose group heading stands on the last page, found from the first.
shipper=$(tr -d '\r' <"$work/shipper.txt" | awk -v from=$(((pages - 1) * 66)) '
    NR > from && /^ +[0-9]+  \(/ { sub(/^[^(]*\(/, ""); sub(/ *\).*/, ""); name = $0 }
    END { print name }')
[ -n "$shipper" ] || fail "no shipper heading on the last page of Shipper Activity"

keys F12                           # leaves the date menu
wait_gone "BILLDATE RANGE REPORTS"
choose_port 2                      # LPT3, from LPT1 where the bar stands
keys Home Right Enter
wait_for "BILLDATE RANGE REPORTS"
keys "$start_typed" Enter "$end_typed" Enter
keys Down Enter
wait_for "SHIPACTIV  PAGE 1 OF $pages" 60
[ -z "$(ls -A "$TMPDIR")" ] || fail "the report kept for the screen has a name in $TMPDIR"

keys PageDown PageDown PageDown    # 72 lines on: the top line is on page 2
wait_for "SHIPACTIV  PAGE 2 OF $pages"
keys / "$shipper" Enter
wait_for_bar_on "$shipper"          # the line found, lit

keys F10
wait_for "SELECT PRINTER PORT"
keys Left Enter                    # LPT2, left of LPT3 where the bar stands
wait_for "PRINTED ON LPT2:" 60
keys Escape
wait_for "BILLDATE RANGE REPORTS"
wait_gone "SHIPACTIV  PAGE"
keys F12
wait_gone "BILLDATE RANGE REPORTS"
keys Escape
expect_exit 0 ZORRPT 15
[ -z "$(ls -A "$TMPDIR")" ] || fail "$TMPDIR is not empty after the viewer closed"

pdf="$data/reports/SHIPACTIV.pdf"
[ -s "$pdf" ] || fail "F10 made no $pdf"
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')" = "$pages" ] || fail "the PDF has not $pages pages"

# Each page's text as a reader of the PDF sees it: without carriage returns, trailing blanks,
# blank lines and the indent all its lines share (a PDF holds no margins, and pdftotext tells
# gaps between lines of this report by guess, one here and none there). The file's pages are
# its 66-line runs, the PDF's end with a form feed.
pages_as_read() {
    awk -v by="$1" '
        function flush(   i, indent) {
            indent = 1000
            for (i = 1; i <= count; i++) { match(line[i], /^ */); if (RLENGTH < indent) indent = RLENGTH }
            if (count > 0) print "--- page"
            for (i = 1; i <= count; i++) print substr(line[i], indent + 1)
            count = 0
        }
        function add(text) { gsub(/\r/, "", text); sub(/ +$/, "", text); if (text != "") line[++count] = text }
        by == "lines" { add($0); if (NR % 66 == 0) flush(); next }
        {
            rest = $0
            while ((ff = index(rest, "\f")) > 0) { add(substr(rest, 1, ff - 1)); flush(); rest = substr(rest, ff + 1) }
            if (rest != "") add(rest)
        }
        END { flush() }'
}
pages_as_read lines <"$work/shipper.txt" >"$work/file.pages"
pdftotext -layout -fixed 6 -enc UTF-8 "$pdf" - | pages_as_read formfeeds >"$work/pdf.pages"
diff "$work/file.pages" "$work/pdf.pages" >&2 || fail "the PDF's text is not the file port's text"

echo "PASS: Shipper Activity viewed ($pages pages), '$shipper' found, F10 made a PDF of the same text"
