#!/usr/bin/env bash
# ZORFILES in a real terminal: start it in tmux on a demo data directory, see the base files
# menu, open the help with F1, close it with Esc, and leave the program with Esc.
# Usage: zorfiles_menu.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"

"$build/zoradmin" init "$work/data" --demo >/dev/null || fail "zoradmin init --demo failed"

# The command line takes nothing but --help and --version.
"$build/ZORFILES" --version | grep -q '^ZORFILES ' || fail "--version"
"$build/ZORFILES" --help | grep -qF 'Usage: ZORFILES' || fail "--help"
set +e
"$build/ZORFILES" --bogus >/dev/null 2>&1
status=$?
set -e
[ "$status" -eq 2 ] || fail "an unknown argument gave exit status $status, not 2"

tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 \
    "cd '$work/data' && '$build/ZORFILES'; echo \$? > '$work/status'; sleep 60"
tmux -L "$socket" set-option -g escape-time 0 >/dev/null

wait_for "BASE FILES MENU"
wait_for "Exit Base Files"
screen_text | grep -qF "F1=Help, Navigation Keys To Select, ENTER or F10=Accept, CTRL-ESC=Exit" \
    || fail "the top bar text is missing"

tmux -L "$socket" send-keys -t zor F1
wait_for "This menu leads to every base file"
wait_for "Esc=Close"

tmux -L "$socket" send-keys -t zor Escape
wait_gone "This menu leads to every base file"
wait_for "Exit Base Files"

tmux -L "$socket" send-keys -t zor Escape
expect_exit 0 ZORFILES 15
echo "PASS: ZORFILES menu, help and Esc in a terminal"
