# Printing from the menus by mouse: a worksheet of each kind the range menus
# lead to (the first with copies and pages asked for, which still print each
# page once), a colouring picture, and a cancelled print dialog, each dialog
# answered with a click on its OK or Cancel button; the PDF files of the
# print folder are then read back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu_walk.sh"
PRINTS="$WORK/printed" # where the walk's "PDF file" printer writes
command -v pdftotext >/dev/null || fail "poppler's tools are missing"

# dialog: the print dialog is open (one more than before); a screenshot of it.
dialogs=0
dialog() {
    send "wait 1"
    local opened
    opened="$(grep -c ' dialog "PRINTDLG" ' "$WORK/$WALK.trace" || true)"
    ((opened == dialogs + 1)) || fail "no print dialog opened (dialog $((dialogs + 1)))"
    dialogs=$opened
    send "shot $WORK/print-dialog-$dialogs.png"
}

# type_into ID TEXT: a click into field ID of the print dialog, then TEXT typed.
type_into() {
    local at
    at="$(awk -v id="$1" '$2 == "dialog" { inside = ($3 == "\"PRINTDLG\"") }
        inside && $2 == "dialog-item" && $3 == id { x = int(($5 + $7) / 2); y = int(($6 + $8) / 2) }
        END { if (x == "") exit 1; print x, y }' "$WORK/$WALK.trace")" || fail "no field $1 in the print dialog"
    send "click $at"
    send "type $2"
}

# printed FILE PAGES TEXT: the file is in the print folder with PAGES pages
# and page 1 shows TEXT.
printed() {
    local pdf="$PRINTS/$1"
    [[ -f "$pdf" ]] || fail "no $1 in the print folder: $(ls "$PRINTS")"
    pdfinfo "$pdf" | grep -Eq "^Pages: +$2$" || fail "$1: not $2 pages"
    [[ -z "${3:-}" ]] || pdftotext -f 1 -l 1 "$pdf" - | grep -qF -- "$3" || fail "$1: page 1 does not show '$3'"
}

start_walk print
expect main 6
choose 4; expect worksheet_operation 5
choose 3; expect ranges_3 5
choose 2                                   # Factors 3-7
dialog
type_into 102 3                            # copies, pages from and to: shown, and not used
type_into 103 2
type_into 104 2
send "shot $WORK/print-dialog-copies.png"
print_ok
expect main 6
printed Worksheet.pdf 2 "Worksheet for: Multiplication Facts with Factors 3 - 7"
pdftotext -f 2 -l 2 "$PRINTS/Worksheet.pdf" - | grep -qF "Answer sheet for: Multiplication Facts with Factors 3 - 7" ||
    fail "page 2 is not the answer sheet"
expect_trace print "print-job \"Worksheet\" pages 2 to \"PDF file\""

choose 4; expect worksheet_operation 5
choose 4; expect ranges_4 4
choose 1                                   # Quotients 3-7, the first of division's ranges
dialog; print_ok
expect main 6
printed "Worksheet (2).pdf" 2 "Worksheet for: Division Facts with Quotients 3 - 7"

choose 2; expect progress_report 1         # the Print plate
choose 1
dialog; print_ok
expect progress_report 1                   # waiting again
printed "Worksheet (3).pdf" 1 "Progress Report for Numbrook"
pdftotext -layout "$PRINTS/Worksheet (3).pdf" - | grep -Eq "Numbers to Objects +0/ 0" || fail "the report has no guest's row"
send "key ESCAPE"                          # the Menu icon
expect main 6

choose 3; expect coloring_book 6
choose 5                                   # Print Bead Bars
dialog; print_ok
expect coloring_book 6
printed "Rexo 5.pdf" 1
pdfinfo "$PRINTS/Rexo 5.pdf" | grep -Eq "^Title: +Rexo 5$" || fail "Rexo 5.pdf is not titled Rexo 5"
pdfimages -list "$PRINTS/Rexo 5.pdf" | grep -q image || fail "Rexo 5.pdf holds no picture"
expect_trace print 'open NbkPak\REXO5.PCX'
choose 2                                   # Print Rexo #2, cancelled
dialog; print_cancel
expect coloring_book 6
choose 6; expect main 6

choose 6 # Quit
end_walk
expect_status 0 "Quit"
expect_last_trace print "exit 0"
expect_trace print "live dcs 0 objects 0" # the jobs left no context or object behind
(($(ls "$PRINTS"/*.pdf | wc -l) == 4)) || fail "the cancelled dialog printed: $(ls "$PRINTS")"
(($(grep -c '^[0-9]* print-job ' "$WORK/print.trace") == 4)) || fail "not four print jobs in the trace"
for pdf in "$PRINTS"/*.pdf; do # pictures of the pages, to be looked at
    pdftoppm -png -r 50 "$pdf" "$WORK/page-$(basename "$pdf" .pdf | tr -d ' ()')"
done
echo "$dialogs print dialogs answered; 1 passed, 0 failed"
