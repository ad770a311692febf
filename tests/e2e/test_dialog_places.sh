# The dialogs where their templates put them: the name list, and the add and
# delete dialogs over it, inside the 512 by 384 main window; About inside the
# frame's client area; every control inside its dialog. Screenshots of each
# are left in the work folder.
source "$(dirname "$0")/lib.sh"
printf '%b' "wait 2500\nshot $WORK/names.png\nkey TAB\nkey TAB\nkey RETURN\nshot $WORK/add.png\n" \
    "type Annabelle\nkey TAB\ntype Leeworth\nkey RETURN\nkey TAB\nkey RETURN\nshot $WORK/delete.png\n" \
    "key ESCAPE\nkey ESCAPE\nwait 500\nkey ALT+F\nkey A\nshot $WORK/about.png\nkey RETURN\nclose\n" >"$WORK/places.txt"
run_script places
expect_status 0 places
for name in NAME_DLOG ADDNAME_DLOG DELETENAME_DLOG ABOUT_DLOG; do expect_trace places "dialog \"$name\""; done
read -r mainLeft mainTop mainRight mainBottom < <(client_rect places "Main Window")
read -r frameLeft frameTop frameRight frameBottom < <(client_rect places "Fullscreen Window")
awk -v ml="$mainLeft" -v mt="$mainTop" -v mr="$mainRight" -v mb="$mainBottom" \
    -v fl="$frameLeft" -v ft="$frameTop" -v fr="$frameRight" -v fb="$frameBottom" '
    $2 == "dialog" {
        name = $3; l = $4; t = $5; r = $6; b = $7; n++
        if (name == "\"ABOUT_DLOG\"") { wl = fl; wt = ft; wr = fr; wb = fb; where = "the frame" }
        else { wl = ml; wt = mt; wr = mr; wb = mb; where = "the main window" }
        if (l < wl || t < wt || r > wr || b > wb) { print name, l, t, r, b, "is not inside", where; bad = 1 }
    }
    $2 == "dialog-item" && ($5 < l || $6 < t || $7 > r || $8 > b) { print "control", $3, "of", name, "lies outside it"; bad = 1 }
    END { if (n != 4) { print n, "dialogs, expected 4"; bad = 1 } exit bad }' "$WORK/places.trace" || fail "a dialog is out of place"
for shot in names add delete about; do [[ -s "$WORK/$shot.png" ]] || fail "no screenshot of $shot"; done
echo "1 passed, 0 failed"
