# Walks the whole tree of menu screens with the mouse, each click aimed at a
# plate found on a screenshot of the screen it is made on; ends with Quit.
source "$(dirname "$0")/lib.sh"
PLATES="$(dirname "$0")/plates.py"
NEUTRAL="70 72" # a corner of the page, away from every plate

coproc PROGRAM { "$NUMBROOK" --headless --script - --trace "$WORK/walk.trace" \
    --windows-dir "$WORK/windows" --data-dir "$DATA" 2>"$WORK/walk.err"; }
exec {TO}>&"${PROGRAM[1]}" {FROM}<&"${PROGRAM[0]}"

# send LINE: one script line; the program answers when it next reads input.
send() {
    echo "$1" >&"$TO"
    local answer
    read -r -t 60 answer <&"$FROM" || fail "no answer to '$1' ($(tail -3 "$WORK/walk.err"))"
    [[ "$answer" == ok ]] || fail "'$1' answered '$answer'"
}

# look NAME: the screen now waiting, with the pointer off every plate; sets
# PLATES_NOW (one line per plate) and SIGNATURE (the plates' places).
shots=0
look() {
    send "move $NEUTRAL"
    shots=$((shots + 1))
    local shot="$WORK/$shots-$1.ppm"
    send "shot $shot"
    PLATES_NOW="$(python3 "$PLATES" "$shot")"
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

visited=0
send "wait 2500" # the splash page
send "key ESCAPE" # no name: the program goes on as the guest
expect main 6
choose 1; expect classroom 3
choose 1; expect number_match 5
choose 1; expect number_match 5            # Numbers to Objects comes straight back
choose 5; expect classroom 3               # Choose Another Activity
choose 2; expect learn_the_facts 5
choose 1; expect number_range 5            # Addition Facts
choose 2; expect number_range 5            # Numbers 3-7 comes straight back
choose 5; expect learn_the_facts 5         # Return to Previous Menu
choose 4; expect number_range 5            # Division Facts
choose 5; expect learn_the_facts 5
choose 5; expect classroom 3
choose 3; expect main 6                    # Return to Main Menu

# Worksheets: every operation's range menu; each of them leads to the main menu
for op in 1 2 3; do
    choose 4; expect worksheet_operation 5
    choose "$op"; expect "ranges_$op" 5
    choose 5; expect main 6                # Return to Previous Menu
done
choose 4; expect worksheet_operation 5
choose 2; expect ranges_2 5
choose 1; expect main 6                    # Differences 1-5 is printed, then the main menu
choose 4; expect worksheet_operation 5
choose 4; expect ranges_4 4                # Division: three ranges and a way back
choose 4; expect main 6                    # Return to Main Menu
choose 4; expect worksheet_operation 5
choose 4; expect ranges_4 4
choose 3; expect main 6                    # Quotients 1-9
choose 4; expect worksheet_operation 5
choose 5; expect main 6                    # Return to Main Menu

choose 3; expect coloring_book 6
choose 1; expect coloring_book 6           # Print Rexo #1 comes straight back
choose 6; expect main 6                    # Return to Previous Menu

# the pointer resting on the third plate frames it (kept for a look)
read -r x y _ < <(sed -n 3p <<<"$PLATES_NOW")
send "move $x $y"
send "shot $WORK/main-pointer-on-item-3.png"

choose 6 # Quit
set +e
wait "$PROGRAM_PID"
STATUS=$?
set -e
expect_status 0 "Quit"
expect_last_trace walk "exit 0"
(( $(grep -c "open NbkPak\\\\nbkmenu.PCX" "$WORK/walk.trace") == 1 )) || fail "the menu backdrop was read more than once"
echo "$visited screens visited, ${#seen[@]} different menus; 1 passed, 0 failed"
