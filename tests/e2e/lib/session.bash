# What every end-to-end script shares: a scratch directory, one tmux server of its own, and
# the helpers that read its screen and type into it. Source it with the build directory:
#   source "$(dirname "$0")/lib/session.bash" "$@"
# The program runs in the tmux session "zor"; $build, $work and $socket are set.

build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
socket="zor-e2e-$(basename "$0" .sh)-$$"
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

# Ends the tmux server of the script (and the program in it) and waits until it is gone: a
# new-session that reaches a server still shutting down fails with "server exited unexpectedly".
end_session() {
    local pid state deadline=$((SECONDS + 10))
    pid=$(tmux -L "$socket" display-message -p '#{pid}' 2>/dev/null) || return 0
    tmux -L "$socket" kill-server 2>/dev/null || true
    while state=$(cat "/proc/$pid/stat" 2>/dev/null); do
        state=${state##*) }
        [ "${state%% *}" = Z ] && return 0  # ended, waiting for whoever adopted it
        [ $SECONDS -lt $deadline ] || fail "the tmux server did not end"
        sleep 0.05
    done
}

screen_text() { tmux -L "$socket" capture-pane -t zor -p; }

keys() { tmux -L "$socket" send-keys -t zor "$@"; }

# Waits up to $2 seconds (default 20) for the text $1 to be on the screen.
wait_for() {
    local deadline=$((SECONDS + ${2:-20}))
    until screen_text | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || fail "'$1' did not appear"
        sleep 0.2
    done
}

# Waits up to $2 seconds (default 10) for the text $1 to leave the screen.
wait_gone() {
    local deadline=$((SECONDS + ${2:-10}))
    while screen_text | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || fail "'$1' did not go away"
        sleep 0.2
    done
}

# Waits up to $3 seconds (default 15) for the program $2 to end, and fails unless the exit
# status it wrote to $work/status is $1.
expect_exit() {
    local want=$1 program=$2 deadline=$((SECONDS + ${3:-15}))
    until [ -s "$work/status" ]; do
        [ $SECONDS -lt $deadline ] || fail "$program did not end"
        sleep 0.2
    done
    [ "$(cat "$work/status")" = "$want" ] || fail "$program ended with status $(cat "$work/status"), not $want"
}

# Waits up to $2 seconds (default 20) for the file $1 to hold something.
wait_file() {
    local deadline=$((SECONDS + ${2:-20}))
    until [ -s "$1" ]; do
        [ $SECONDS -lt $deadline ] || fail "$1 was not written"
        sleep 0.2
    done
}

# Waits up to $2 seconds (default 60) for a report to have reached the file $1 whole: the file
# holds whole 66-line pages and the progress line ("PRINTING ...") has left the screen. The
# device gets a lone carriage return before the report starts, and a report takes the keys
# typed while it runs (F12 stops it): type nothing before this returns.
wait_report() {
    local file=$1 deadline=$((SECONDS + ${2:-60})) lines
    while :; do
        if [ -s "$file" ]; then
            lines=$(tr -cd '\n' <"$file" | wc -c)
            [ "$lines" -gt 0 ] && [ $((lines % 66)) -eq 0 ] && ! screen_text | grep -qF "PRINTING" && return 0
        fi
        [ $SECONDS -lt $deadline ] || fail "the report did not reach $file whole"
        sleep 0.2
    done
}

# Waits up to $2 seconds (default 20) for the selection bar (light grey background, SGR 47)
# to stand on the row that shows the text $1.
wait_for_bar_on() {
    local deadline=$((SECONDS + ${2:-20}))
    until tmux -L "$socket" capture-pane -t zor -p -e | grep -F -- "$1" | grep -qF $'\e[47m'; do
        [ $SECONDS -lt $deadline ] || fail "the bar is not on '$1'"
        sleep 0.2
    done
}

# A second station: the session "zor2" on the script's tmux server.
text2() { tmux -L "$socket" capture-pane -t zor2 -p; }
keys2() { tmux -L "$socket" send-keys -t zor2 "$@"; }
wait_for2() {
    local deadline=$((SECONDS + ${2:-20}))
    until text2 | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || { echo "--- station 2 ---" >&2; text2 >&2; fail "'$1' did not appear on station 2"; }
        sleep 0.2
    done
}

# Two ZORFILES stations in the data directory $1, the sessions "zor" and "zor2"; each
# appends its exit status to $work/status.
start_two_stations() {
    local s
    for s in zor zor2; do
        tmux -L "$socket" -f /dev/null new-session -d -s $s -x 80 -y 25 \
            "cd '$1' && '$build/ZORFILES'; echo \$? >> '$work/status'; sleep 60"
        tmux -L "$socket" set-option -g escape-time 0 >/dev/null
    done
}

# Both stations open the first customer of the accounts list for a change.
both_change_first_customer() {
    wait_for "BASE FILES MENU"
    wait_for2 "BASE FILES MENU"
    keys Down Enter
    keys2 Down Enter
    wait_for "ACCOUNTS UPDATE"
    wait_for2 "ACCOUNTS UPDATE"
    keys Enter
    keys2 Enter
    wait_for "Record will be Changed"
    wait_for2 "Record will be Changed"
}

# Both stations ("zor" and "zor2", each in a form) leave ZORFILES; fails unless both end
# with status 0, each appending its status to $work/status.
leave_both_stations() {
    local s
    for s in zor zor2; do tmux -L "$socket" send-keys -t $s F12; done
    wait_for "BASE FILES MENU"
    wait_for2 "BASE FILES MENU"
    keys Escape
    keys2 Escape
    local deadline=$((SECONDS + 15))
    until [ -f "$work/status" ] && [ "$(wc -l <"$work/status")" -ge 2 ]; do
        [ $SECONDS -lt $deadline ] || fail "the stations did not end"
        sleep 0.2
    done
    [ "$(sort -u "$work/status")" = "0" ] || fail "a station ended with status $(cat "$work/status")"
}
