# Helpers for the end-to-end tests. Each test script is called with the
# program, the data folder and a scratch folder of its own.
set -euo pipefail
NUMBROOK="$1"
DATA="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK/windows" "$DATA"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run_script NAME: runs the headless program on $WORK/NAME.txt; sets STATUS,
# leaves the trace in $WORK/NAME.trace and what it printed in $WORK/NAME.out.
run_script() {
    local name="$1"
    set +e
    "$NUMBROOK" --headless --script "$WORK/$name.txt" --trace "$WORK/$name.trace" \
        --windows-dir "$WORK/windows" --data-dir "$DATA" >"$WORK/$name.out" 2>"$WORK/$name.err"
    STATUS=$?
    set -e
}

expect_status() { # expected, what
    [[ "$STATUS" == "$1" ]] || fail "$2: exit code $STATUS, expected $1 ($(cat "$WORK"/*.err 2>/dev/null | tail -3))"
}

expect_last_trace() { # name, text
    local last
    last="$(tail -n 1 "$WORK/$1.trace" | cut -d' ' -f2-)"
    [[ "$last" == "$2" ]] || fail "$1: the trace ends with '$last', expected '$2'"
}

expect_trace() { # name, text
    grep -qF -- "$2" "$WORK/$1.trace" || fail "$1: the trace has no '$2'"
}

# The client rectangle of a window in the trace: prints "left top right bottom".
client_rect() { # name, class
    grep -F "window \"$2\"" "$WORK/$1.trace" | head -n 1 | sed 's/.* client //'
}
