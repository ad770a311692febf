# --seed fixes the random numbers: two runs with the same seed leave the same
# trace and the same screens; the trace records the seed, also the one taken
# from the clock when none is given.
source "$(dirname "$0")/lib.sh"
passed=0
seeded_run() { # name, seed or "", screenshot prefix
    local name="$1" seed="$2"
    printf '%b' "wait 2500\nshot $WORK/$name-names.png\nkey ESCAPE\nwait 500\nshot $WORK/$name-menu.png\n" \
        "key ALT+F\nkey A\nshot $WORK/$name-about.png\nkey RETURN\nclose\n" >"$WORK/$name.txt"
    rm -rf "$WORK/windows" # each run starts on a machine without a students' file
    "$NUMBROOK" --headless --script "$WORK/$name.txt" --trace "$WORK/$name.trace" ${seed:+--seed "$seed"} \
        --windows-dir "$WORK/windows" --data-dir "$DATA" >"$WORK/$name.out" 2>"$WORK/$name.err" ||
        fail "$name: exit code $?"
    expect_last_trace "$name" "exit 0"
}

seeded_run first 7
seeded_run again 7
expect_trace first " seed 7"
cmp -s "$WORK/first.trace" "$WORK/again.trace" || fail "the same seed, different traces: $(diff "$WORK/first.trace" "$WORK/again.trace" | head -5)"
for shot in names menu about; do
    cmp -s "$WORK/first-$shot.png" "$WORK/again-$shot.png" || fail "the same seed, a different $shot screen"
done
passed=$((passed + 1))

seeded_run other 4294967295
expect_trace other " seed 4294967295"
passed=$((passed + 1))

seeded_run clock ""
seeded_run clock2 ""
a="$(grep -m1 -oE ' seed [0-9]+$' "$WORK/clock.trace")" || fail "no seed in the trace of a run without --seed"
b="$(grep -m1 -oE ' seed [0-9]+$' "$WORK/clock2.trace")" || fail "no seed in the trace of a run without --seed"
[[ "$a" != "$b" ]] || fail "two runs without --seed took the same seed from the clock ($a)"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
