#!/usr/bin/env bash
# zoradmin rekey killed (SIGKILL) after each step of its commit in turn, from the staged new
# password through the journal to the last move: every time, what the next program finds is
# one whole installation, all under the old password (stopped before the commit point) or all
# under the new one, with every record as it was. The next zoradmin check rolls it back or
# finishes it; once, ZORFILES starting in the directory does it instead.
# Usage: rekey_stopped_at_every_step.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib/session.bash" "$@"
unset ZOR_OWNER_PASSWORD  # init writes a password file, which rekey replaces

"$build/zoradmin" init "$work/pristine" --accounts 30 --orders 0 >/dev/null || fail "zoradmin init failed"
export_all() { (cd "$1" && "$build/zoradmin" export ACCOUNTS.DAT); }
export_all "$work/pristine" > "$work/records.before" || fail "export failed"
cp "$work/pristine/owner.key" "$work/old.key"

step=1
while :; do
    rm -rf "$work/data"
    cp -a "$work/pristine" "$work/data"
    status=0
    ZOR_REKEY_STOP_AFTER_STEP=$step "$build/zoradmin" rekey "$work/data" > "$work/rekey.out" 2>&1 || status=$?
    [ $status -eq 0 ] && break  # fewer steps than this: the rekey ran to its end
    [ $status -eq 137 ] || fail "step $step: rekey ended with $status: $(cat "$work/rekey.out")"

    if [ $step -eq 12 ]; then
        # A station is the first to come: it finishes the change before it opens a file.
        tmux -L "$socket" -f /dev/null new-session -d -s zor -x 80 -y 25 "cd '$work/data' && '$build/ZORFILES'; sleep 60"
        wait_for "BASE FILES MENU"
        keys Escape
        end_session
    fi
    check=0
    "$build/zoradmin" check "$work/data" > "$work/check.out" 2>&1 || check=$?
    [ $check -eq 0 ] || fail "step $step: check found problems: $(cat "$work/check.out")"
    [ ! -e "$work/data/.rekey" ] || fail "step $step: the work folder is still there"
    [ ! -e "$work/data/owner.key.rekey" ] || fail "step $step: the staged password is still there"
    export_all "$work/data" | cmp -s - "$work/records.before" || fail "step $step: the records changed"
    if grep -q "undone" "$work/check.out"; then
        cmp -s "$work/data/owner.key" "$work/old.key" || fail "step $step: rolled back but the password changed"
    else
        ! cmp -s "$work/data/owner.key" "$work/old.key" || fail "step $step: finished but the password is the old one"
    fi
    step=$((step + 1))
done
[ $step -gt 30 ] || fail "the commit had only $((step - 1)) steps"
echo "PASS: a rekey stopped after any of its $((step - 1)) steps leaves all files under one password"
