# The Parent's Page with the shipped text, paged by mouse to its end and back,
# each page's Back and More labels read from its screenshot; and a data
# folder without the text, where the item leaves the main menu as it was.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu_walk.sh"
LABELS="$(dirname "$0")/labels.py"
SAME="$(dirname "$0")/same_screen.py"
# A page drawn again over its own body differs from its first showing only
# where a glyph's smoothed edge reaches left of the erased body and is
# blended twice: a few pixels.
SAME_PAGE_PIXELS=16

# look_page NAME: the page now waiting; sets BACK and MORE (plate lines),
# LABELS_NOW ("grey black" ...) and SHOT (its screenshot).
look_page() {
    look "$1"
    SHOT="$WORK/$shots-$1.ppm"
    [[ "$(grep -c . <<<"$PLATES_NOW")" == 2 ]] || fail "$1: the page shows no Back and More (shot $shots)"
    BACK="$(sed -n 1p <<<"$PLATES_NOW")"
    MORE="$(sed -n 2p <<<"$PLATES_NOW")"
    LABELS_NOW="$(python3 "$LABELS" "$SHOT" <<<"$PLATES_NOW" | tr '\n' ' ')"
}
click_plate() { # plate line
    local x y
    read -r x y _ <<<"$1"
    send "click $x $y"
}

start_walk parents
expect main 6
send "shot $WORK/main-before.ppm"
choose 5 # Parent's Page
look_page page-1
[[ "$LABELS_NOW" == "grey black " ]] || fail "page 1: labels $LABELS_NOW, expected Back grey and More black"
send "shot $WORK/parents-page-1.png"
pages=("$SHOT")

# More until the last page, whose More is grey
for ((page = 2; page <= 40; page++)); do
    click_plate "$MORE"
    look_page "page-$page"
    pages+=("$SHOT")
    [[ "$page" == 3 ]] && send "shot $WORK/parents-page-3.png"
    if [[ "$LABELS_NOW" == "black grey " ]]; then break; fi
    [[ "$LABELS_NOW" == "black black " ]] || fail "page $page: labels $LABELS_NOW, expected both black"
    python3 "$SAME" "${pages[-1]}" "${pages[-2]}" "$SAME_PAGE_PIXELS" >/dev/null &&
        fail "page $page looks like the page before it"
done
last=$page
(( last > 2 && last < 40 )) || fail "the text ended after $last pages"

# More on the last page does nothing
click_plate "$MORE"
look_page "page-$last-again"
[[ "$LABELS_NOW" == "black grey " ]] || fail "the last page after More: labels $LABELS_NOW"
cmp -s "$SHOT" "${pages[last - 1]}" || fail "More on the last page changed the screen"

# Back to the first page: each page as it was shown on the way there
for ((page = last - 1; page >= 1; page--)); do
    click_plate "$BACK"
    look_page "back-to-$page"
    expected="black black "
    (( page == 1 )) && expected="grey black "
    [[ "$LABELS_NOW" == "$expected" ]] || fail "back to page $page: labels $LABELS_NOW, expected $expected"
    python3 "$SAME" "$SHOT" "${pages[page - 1]}" "$SAME_PAGE_PIXELS" ||
        fail "Back to page $page: not the page shown before (shot $shots)"
done
# Back on the first page does nothing either
first="$SHOT"
[[ "$LABELS_NOW" == "grey black " ]] || fail "back on page 1: labels $LABELS_NOW"
click_plate "$BACK"
look_page "back-on-1"
cmp -s "$SHOT" "$first" || fail "Back on the first page changed the screen"

send "key ESCAPE" # the way out of the page
expect main 6
choose 6
end_walk
expect_status 0 "Quit after the Parent's Page"
expect_trace parents "open NbkPak\\PARENTS.TXT"
expect_trace parents "live dcs 0 objects 0"

# A data folder without the parents' text: the item leaves the main menu as it was
cp -al "$DATA" "$WORK/data" 2>/dev/null || cp -r "$DATA" "$WORK/data" # links where it can
rm "$WORK/data/NbkPak/PARENTS.TXT"
DATA="$WORK/data"
start_walk missing
expect main 6
send "shot $WORK/missing-before.ppm"
choose 5
expect main 6
send "shot $WORK/missing-after.ppm"
cmp -s "$WORK/missing-before.ppm" "$WORK/missing-after.ppm" || fail "without the text the main menu changed"
choose 6
end_walk
expect_status 0 "Quit without the parents' text"
echo "$last pages paged to the end and back; 1 passed, 0 failed"
