# Printing under the real window (Xvfb): Worksheets > Addition > Addends 1-5
# by real clicks on the plates seen on the window's screenshots, the print
# dialog shown and answered with a click on OK; the worksheet arrives in the
# print folder as two pages, kept with the dialog's screenshot and pictures
# of its pages.
source "$(dirname "$0")/lib.sh"
command -v pdftoppm >/dev/null || fail "poppler's tools are missing"
start_xvfb 1024x768
PLATES="$(dirname "$0")/plates.py"
PRINTS="$WORK/printed"
mkdir -p "$PRINTS"
TRACE="$WORK/window.trace"

"$NUMBROOK" --scale whole --windows-dir "$WORK/windows" --data-dir "$DATA" --print-dir "$PRINTS" --trace "$TRACE" \
    >"$WORK/app.log" 2>&1 &
app=$!
find_window

wait_trace() { # TEXT: until the trace has a line with TEXT
    for _ in $(seq 400); do grep -qF -- "$1" "$TRACE" 2>/dev/null && return; sleep 0.05; done
    fail "the trace never said '$1'"
}
shots=0
# plates NAME COUNT: a screenshot of the window once it shows COUNT plates;
# sets PLATES_NOW as plates.py prints them.
plates() {
    for _ in $(seq 100); do
        shots=$((shots + 1))
        import -window "$wid" -depth 8 "$WORK/$shots-$1.ppm"
        PLATES_NOW="$(python3 "$PLATES" "$WORK/$shots-$1.ppm")"
        (($(grep -c . <<<"$PLATES_NOW" || true) == $2)) && return
        sleep 0.1
    done
    fail "$1: never $2 plates (shot $shots)"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
press() { # K: clicks plate K of the last screenshot
    local x y
    read -r x y _ < <(sed -n "$1p" <<<"$PLATES_NOW")
    click "$x" "$y"
}
choose() { # K: presses plate K and moves off it, where the next screen has no plate
    press "$1"
    xdotool mousemove --window "$wid" 70 72
}

wait_trace 'dialog "NAME_DLOG"' # after the splash's two seconds
xdotool key --window "$wid" Escape # the name list: on as the guest
wait_trace 'dialog-end "NAME_DLOG"'
plates main 6
choose 4 # Worksheets
plates operations 5
choose 1 # Addition
plates ranges 5
choose 1 # Addends 1-5
wait_trace 'dialog "PRINTDLG"'
sleep 0.3 # drawn
import -window "$wid" "$WORK/print-dialog.png"
read -r x y < <(awk '$2 == "dialog" { inside = ($3 == "\"PRINTDLG\"") }
    inside && $2 == "dialog-item" && $3 == 1 { print int(($5 + $7) / 2), int(($6 + $8) / 2) }' "$TRACE" | tail -n 1)
[[ -n "$x" ]] || fail "no OK button in the trace"
click "$x" "$y"
wait_trace 'print-job "Worksheet" pages 2'
plates main-again 6

pdf="$PRINTS/Worksheet.pdf"
[[ -f "$pdf" ]] || fail "no Worksheet.pdf: $(ls "$PRINTS")"
pdfinfo "$pdf" | grep -Eq '^Pages: +2$' || fail "the worksheet is not two pages"
pdftoppm -png -r 60 "$pdf" "$WORK/worksheet-page"

press 6 # Quit
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "Quit did not end the program (trace: $(tail -n 2 "$TRACE" | tr '\n' ' '))"
set +e
wait "$app"
status=$?
set -e
[[ "$status" == 0 ]] || fail "the program ended with $status"
grep -qF "live dcs 0 objects 0" "$TRACE" || fail "the program left contexts or objects behind"
echo "1 passed, 0 failed"
