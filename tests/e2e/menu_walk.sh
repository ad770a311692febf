# Drives the headless program line by line from a test script, looking at
# each menu screen on a screenshot and clicking its plates. Sourced after
# lib.sh; start_walk NAME starts the program with its trace in $WORK/NAME.trace.
PLATES="$(dirname "${BASH_SOURCE[0]}")/plates.py"

# WALK_PRINT_DIR, when set, replaces $WORK/printed as the folder of the PDF
# file printer; set empty, the walk prints on the machine's own printers.
start_walk() {
    WALK="$1"
    local printing=(--print-dir "${WALK_PRINT_DIR-$WORK/printed}")
    if [[ -z "${WALK_PRINT_DIR-$WORK/printed}" ]]; then printing=(); fi
    coproc PROGRAM { "$NUMBROOK" --headless --script - --trace "$WORK/$WALK.trace" \
        --windows-dir "$WORK/windows" "${printing[@]}" --data-dir "$DATA" 2>"$WORK/$WALK.err"; }
    # bash forgets a coprocess's pid and pipes once it has ended: keep copies
    WALK_PID="$PROGRAM_PID"
    exec {TO}>&"${PROGRAM[1]}" {FROM}<&"${PROGRAM[0]}"
    visited=0
    send "wait 2500"  # the splash page
    send "key ESCAPE" # no name: the program goes on as the guest
    # the main window's client area, where the plates are; its corner is away from every plate
    CLIENT="$(client_rect "$WALK" "Main Window")"
    read -r left top _ <<<"$CLIENT"
    NEUTRAL="$((left + 5)) $((top + 4))"
}

# end_walk: waits for the program to end, with no more lines for it (so
# that one still waiting ends with code 3); sets STATUS.
end_walk() {
    local pid="$WALK_PID"
    exec {TO}>&-
    if [[ -n "${PROGRAM[1]:-}" ]]; then eval "exec ${PROGRAM[1]}>&-"; fi
    set +e
    wait "$pid"
    # shellcheck disable=SC2034 # read by lib.sh's expect_status
    STATUS=$?
    set -e
}

# send LINE: one script line; the program answers when it next reads input.
send() {
    echo "$1" >&"$TO"
    local answer
    read -r -t 60 answer <&"$FROM" || fail "no answer to '$1' ($(tail -3 "$WORK/$WALK.err"))"
    [[ "$answer" == ok ]] || fail "'$1' answered '$answer'"
}

# print_button ID: answers the print dialog now open with a click on its
# button ID (1 OK, 2 Cancel), found in the trace; print_ok sends the job to
# a PDF file in $WORK/printed, print_cancel prints nothing.
print_button() {
    send "wait 1"
    local at
    at="$(awk -v id="$1" '$2 == "dialog" { inside = ($3 == "\"PRINTDLG\"") }
               inside && $2 == "dialog-item" && $3 == id { x = int(($5 + $7) / 2); y = int(($6 + $8) / 2) }
               END { if (x == "") exit 1; print x, y }' "$WORK/$WALK.trace")" || fail "no print dialog in the trace"
    send "click $at"
}
print_ok() { print_button 1; }
print_cancel() { print_button 2; }

# look NAME: the screen now waiting, with the pointer off every plate; sets
# PLATES_NOW (one line per plate) and SIGNATURE (the plates' places).
shots=0
look() {
    send "move $NEUTRAL"
    shots=$((shots + 1))
    local shot="$WORK/$shots-$1.ppm"
    send "shot $shot"
    # shellcheck disable=SC2086 # the area's four numbers
    PLATES_NOW="$(python3 "$PLATES" "$shot" $CLIENT)"
    SIGNATURE="$(cut -d' ' -f3- <<<"$PLATES_NOW" | tr '\n' ';')"
}

declare -A seen # menu name -> signature of its first showing
# expect NAME COUNT: the screen shows the menu NAME with COUNT plates, and
# looks as it did the first time it was shown.
expect() {
    look "$1"
    local count
    count="$(grep -c . <<<"$PLATES_NOW" || true)"
    [[ "$count" == "$2" ]] || fail "$1: $count plates, expected $2 (shot $shots)"
    if [[ -n "${seen[$1]:-}" ]]; then
        [[ "${seen[$1]}" == "$SIGNATURE" ]] || fail "$1: the plates moved since it was first shown"
    else
        for other in "${!seen[@]}"; do
            [[ "${seen[$other]}" != "$SIGNATURE" ]] || fail "$1 looks like $other (shot $shots)"
        done
        seen[$1]="$SIGNATURE"
    fi
    visited=$((visited + 1))
}

# choose K: clicks the centre of plate K of the screen last looked at.
choose() {
    local x y
    read -r x y _ < <(sed -n "$1p" <<<"$PLATES_NOW")
    [[ -n "$x" ]] || fail "no plate $1 to click (shot $shots)"
    send "click $x $y"
}

