# File > About Numbrook opens the About box over the main menu, by keyboard
# or mouse; OK, Escape or the close button end it with 0 and the program
# goes on to its usual end.
source "$(dirname "$0")/lib.sh"
passed=0
while IFS='|' read -r name lines; do
    printf '%b' "wait 2500\nkey ESCAPE\n${lines}close\n" >"$WORK/$name.txt"
    run_script "$name"
    expect_status 0 "$name"
    expect_last_trace "$name" "exit 0"
    expect_trace "$name" 'dialog "ABOUT_DLOG"'
    expect_trace "$name" 'dialog-end "ABOUT_DLOG" 0'
    for text in "Quillo Numbrook" "Programmed by" "Instructional Design" "Graphics Support" "OK"; do
        expect_trace "$name" " \"$text\""
    done
    expect_trace "$name" "dialog-item -1 icon "
    passed=$((passed + 1))
done <<CASES
keys_ok|key ALT+F\nkey A\nshot $WORK/about.png\nkey RETURN\n
mouse_escape|click 17 29\nclick 30 49\nkey ESCAPE\n
keys_close|key ALT+F\nkey A\nclose\n
CASES

# the About box is drawn in the frame's client area, its OK button at the bottom centre
read -r _ _ _ left top right bottom < <(grep 'dialog "ABOUT_DLOG"' "$WORK/keys_ok.trace")
read -r okLeft okTop okRight okBottom < <(awk '$2 == "dialog" { about = ($3 == "\"ABOUT_DLOG\"") }
    about && $2 == "dialog-item" && $3 == 1 { print $5, $6, $7, $8 }' "$WORK/keys_ok.trace")
(( left >= 0 && top >= 39 )) || fail "the About box is at $left $top"
(( okBottom < bottom && okTop > (top + bottom) / 2 )) || fail "OK is not at the bottom ($okTop..$okBottom in $top..$bottom)"
(( (okLeft + okRight) / 2 - (left + right) / 2 <= 2 && (left + right) / 2 - (okLeft + okRight) / 2 <= 2 )) ||
    fail "OK is not centred ($okLeft..$okRight in $left..$right)"
[[ -s "$WORK/about.png" ]] || fail "no screenshot of the About box"
echo "$passed passed, 0 failed"
