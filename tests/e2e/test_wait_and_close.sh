# The close button ends the program through its quit path, with exit code 0
# (once the name list after the splash is left with Escape).
source "$(dirname "$0")/lib.sh"
printf 'wait 3000\nkey ESCAPE\nclose\n' >"$WORK/close.txt"
run_script close
expect_status 0 "close"
expect_last_trace close "exit 0"
read -r left top right bottom <<<"$(client_rect close "Main Window")"
[[ "$left $top" == "65 68" ]] || fail "the main window's client area starts at $left $top"
(( right - left == 510 && bottom - top == 382 )) || fail "the main window's client area is $left $top $right $bottom"
echo "1 passed, 0 failed"
