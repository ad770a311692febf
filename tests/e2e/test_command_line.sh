# The command line answers as a Linux program does.
source "$(dirname "$0")/lib.sh"
passed=0
check() { # expected status, pattern in the output, args...
    local want="$1" pattern="$2"
    shift 2
    set +e
    if [[ "$want" == 0 ]]; then out="$("$NUMBROOK" "$@" 2>/dev/null)"; else out="$("$NUMBROOK" "$@" 2>&1 >/dev/null)"; fi
    status=$?
    set -e
    [[ "$status" == "$want" ]] || fail "numbrook $*: exit $status, expected $want: $out"
    grep -qE -- "$pattern" <<<"$out" || fail "numbrook $*: no '$pattern' in: $out"
    [[ "$want" == 0 ]] || (( $(wc -l <<<"$out") <= 2 )) || fail "numbrook $*: more than a line: $out"
    passed=$((passed + 1))
}
check 0 "^Usage: numbrook" --help
check 0 "^numbrook [0-9]+\.[0-9]+" --version
check 2 "unknown option '--colour'" --colour
check 2 "needs a value" --trace
for seed in abc -1 12x 4294967296 99999999999; do check 2 "'--seed' needs a number" --seed "$seed"; done
check 2 "cannot read the script '.*missing.txt'" --headless --script "$WORK/missing.txt" --windows-dir "$WORK/windows" --data-dir "$DATA"
printf 'wait 10\njump 3 4\n' >"$WORK/bad.txt"
check 2 "script line 2: unknown command 'jump'" --headless --script "$WORK/bad.txt" --windows-dir "$WORK/windows" --data-dir "$DATA"
printf 'click 700 10\n' >"$WORK/outside.txt"
check 2 "script line 1: coordinates" --headless --script "$WORK/outside.txt" --windows-dir "$WORK/windows" --data-dir "$DATA"
printf 'wait 10\n' >"$WORK/short.txt"
check 3 "script ended" --headless --script "$WORK/short.txt" --windows-dir "$WORK/windows" --data-dir "$DATA"
echo "$passed passed, 0 failed"
