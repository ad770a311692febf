# While one copy runs, a second shows "The program is already running!" and
# exits with code 1; the first is not disturbed.
source "$(dirname "$0")/lib.sh"
fifo="$WORK/first.fifo"
mkfifo "$fifo"
"$NUMBROOK" --headless --script - --trace "$WORK/first.trace" --windows-dir "$WORK/windows" \
    --data-dir "$DATA" <"$fifo" >"$WORK/first.out" 2>&1 &
first=$!
exec 3>"$fifo"
echo "wait 100" >&3
for _ in $(seq 50); do grep -q '^ok' "$WORK/first.out" 2>/dev/null && break; sleep 0.1; done
grep -q '^ok' "$WORK/first.out" || fail "the first copy did not start"

printf 'wait 100\nkey RETURN\n' >"$WORK/second.txt"
run_script second
expect_status 1 "the second copy"
expect_trace second 'messagebox "WARNING" "The program is already running!"'
expect_last_trace second "exit 1"

echo "close" >&3
exec 3>&-
wait "$first" || fail "the first copy ended with $?"
grep -q "exit 0" "$WORK/first.trace" || fail "the first copy did not end normally"
echo "1 passed, 0 failed"
