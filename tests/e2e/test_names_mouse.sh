# The name list by mouse, each click aimed where the trace says the control
# is drawn: New Name, the two fields, OK; then a double click on the new
# name ends the list.
source "$(dirname "$0")/lib.sh"
TRACE="$WORK/mouse.trace"

coproc PROGRAM { "$NUMBROOK" --headless --script - --trace "$TRACE" \
    --windows-dir "$WORK/windows" --data-dir "$DATA" 2>"$WORK/mouse.err"; }
program_pid="$PROGRAM_PID" # bash forgets it once the coprocess has ended
exec {TO}>&"${PROGRAM[1]}" {FROM}<&"${PROGRAM[0]}"

send() { # one script line; the program answers when it next reads input
    echo "$1" >&"$TO"
    local answer
    read -r -t 60 answer <&"$FROM" || fail "no answer to '$1' ($(tail -3 "$WORK/mouse.err"))"
    [[ "$answer" == ok ]] || fail "'$1' answered '$answer'"
}
# settle: once this is answered, the program has handled the lines before
settle() { send "wait 1"; }
# centre DIALOG ID: the centre of control ID of the last opening of DIALOG
centre() {
    awk -v dlg="\"$1\"" -v id="$2" '
        $2 == "dialog" { inside = ($3 == dlg) }
        inside && $2 == "dialog-item" && $3 == id { x = int(($5 + $7) / 2); y = int(($6 + $8) / 2) }
        END { if (x == "") exit 1; print x, y }' "$TRACE" || fail "no control $2 of $1 in the trace"
}
# first_row: a point on the first line of the name list
first_row() {
    awk '$2 == "dialog" { inside = ($3 == "\"NAME_DLOG\"") }
         inside && $2 == "dialog-item" && $3 == 101 { print $5 + 30, $6 + 9 }' "$TRACE" | tail -n 1
}

# press DIALOG ID: a click on the control, once the program has drawn what came before
press() {
    settle
    local at
    at="$(centre "$1" "$2")" || exit 1
    send "click $at"
}

send "wait 2500"
press NAME_DLOG 102
press ADDNAME_DLOG 101
send "type Ann"
press ADDNAME_DLOG 102
send "type Lee"
press ADDNAME_DLOG 1
settle
grep -q 'dialog-end "ADDNAME_DLOG" 1' "$TRACE" || fail "OK did not end the add dialog"
send "wait 600" # apart from the click before, so the next two are a double click
at="$(first_row)"
[[ -n "$at" ]] || fail "no name list in the trace"
send "dblclick $at"
settle
grep -q 'dialog-end "NAME_DLOG" 0' "$TRACE" || fail "the double click did not end the name list"
send "close"
set +e
wait "$program_pid"
STATUS=$?
set -e
expect_status 0 "mouse"
expect_last_trace mouse "exit 0"
[[ "$(head -c 3 "$WORK/windows/rexodata/nbk.dat")" == Ann ]] || fail "the student is not in the file"
echo "1 passed, 0 failed"
