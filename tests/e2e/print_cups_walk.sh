# Run by test_print_cups.sh inside a CUPS scheduler of the test's own: the
# worksheet of Addends 1-5 printed by mouse on the queue numbrook-letter (US
# letter paper), chosen in the dialog's list of printers; then Print Bead
# Bars, whose dialog offers that queue again and is answered with OK alone.
# Both jobs arrive in the queue's folder with their titles and page counts.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu_walk.sh"
[[ -n "${NUMBROOK_CUPS_JOBS:-}" ]] || fail "no scheduler of the test's own"
jobs="$NUMBROOK_CUPS_JOBS/numbrook-letter"
WALK_PRINT_DIR="" # the server's printers, its default first

# the centre of the line of the dialog's printer list that shows NAME
printer_line() {
    awk -v name="\"$1\"" '$2 == "dialog" { inside = ($3 == "\"PRINTDLG\"") }
        inside && $2 == "dialog-line" && $3 == 101 && substr($0, index($0, $9)) == name {
            x = int(($5 + $7) / 2); y = int(($6 + $8) / 2) }
        END { if (x == "") exit 1; print x, y }' "$WORK/$WALK.trace"
}
# waits for the queue's folder to hold COUNT jobs
arrived() {
    for _ in $(seq 200); do (($(ls "$jobs"/*.pdf 2>/dev/null | wc -l) >= $1)) && return; sleep 0.05; done
    fail "$1 jobs never arrived in numbrook-letter: $(ls "$jobs")"
}

start_walk cups
expect main 6
choose 4; expect worksheet_operation 5
choose 1; expect ranges_1 5
choose 1                                   # Addends 1-5
send "wait 1"
at="$(printer_line numbrook-letter)" || fail "numbrook-letter is not offered"
send "click $at"
send "shot $WORK/cups-dialog-1.png"
print_ok
expect main 6
arrived 1
choose 3; expect coloring_book 6
choose 5                                   # Print Bead Bars
send "wait 1"
send "shot $WORK/cups-dialog-2.png"        # numbrook-letter offered
print_ok
expect coloring_book 6
arrived 2
choose 6; expect main 6
choose 6 # Quit
end_walk
expect_status 0 "Quit"
expect_trace cups 'print-job "Worksheet" pages 2 to "numbrook-letter" job'
expect_trace cups 'print-job "Rexo 5" pages 1 to "numbrook-letter" job'

# the queue's jobs in order: their titles and page counts
mapfile -t kept < <(ls "$jobs"/*.pdf | sort -V)
((${#kept[@]} == 2)) || fail "numbrook-letter holds ${#kept[@]} jobs"
[[ "$(cat "${kept[0]%.pdf}.title")" == Worksheet ]] || fail "the first job is titled $(cat "${kept[0]%.pdf}.title")"
[[ "$(cat "${kept[1]%.pdf}.title")" == "Rexo 5" ]] || fail "the second job is titled $(cat "${kept[1]%.pdf}.title")"
pdfinfo "${kept[0]}" | grep -Eq '^Pages: +2$' || fail "the worksheet job is not two pages"
pdfinfo "${kept[1]}" | grep -Eq '^Pages: +1$' || fail "the colouring job is not one page"
for pdf in "${kept[@]}"; do
    pdfinfo "$pdf" | grep -q '^Page size: *612 x 792 pts' || fail "$(basename "$pdf") is not on the queue's letter paper"
done
pdftotext -f 1 -l 1 "${kept[0]}" - | grep -qF "Worksheet for: Addition Facts with Addends 1 - 5" || fail "the job is no worksheet"
(($(ls "$NUMBROOK_CUPS_JOBS"/numbrook-test/*.pdf 2>/dev/null | wc -l) == 0)) || fail "the default queue got a job"
echo "2 jobs arrived; 1 passed, 0 failed"
