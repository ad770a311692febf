# File > Exit ends the program with exit code 0, chosen with the mouse or the
# keyboard, from inside the wait on the main screen (the name list that comes
# after the splash is left with Escape, as the guest).
source "$(dirname "$0")/lib.sh"
passed=0
while IFS='|' read -r name lines; do
    printf '%b' "$lines" >"$WORK/$name.txt"
    run_script "$name"
    expect_status 0 "$name"
    expect_last_trace "$name" "exit 0"
    passed=$((passed + 1))
done <<'CASES'
mouse|wait 2500\nkey ESCAPE\nclick 17 29\nclick 30 67\n
mouse_drag|wait 2500\nkey ESCAPE\nmove 17 29\nclick 17 29\nmove 30 50\nmove 30 67\nclick 30 67\n
alt_letter|wait 2500\nkey ESCAPE\nkey ALT+F\nkey X\n
f10_arrows|wait 2500\nkey ESCAPE\nkey F10\nkey RETURN\nkey DOWN\nkey RETURN\n
alt_alone|wait 2500\nkey ESCAPE\nkey ALT\nkey DOWN\nkey UP\nkey RETURN\n
alt_f4|wait 2500\nkey ESCAPE\nkey ALT+F4\n
CASES
echo "$passed passed, 0 failed"
