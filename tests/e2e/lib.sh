# Helpers for the end-to-end tests. Each test script is called with the
# program, the data folder and a scratch folder of its own.
set -euo pipefail
NUMBROOK="$1"
DATA="$2"
WORK="$3"
app="" # a program the test started in the background, ended with it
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

# start_xvfb WxH: an X server with a screen of that size for the rest of the
# test, in DISPLAY; it ends with the test, and so does the program in $app.
start_xvfb() {
    local tool
    for tool in Xvfb xdotool import convert; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    exec 5>"$WORK/display"
    Xvfb -displayfd 5 -screen 0 "$1x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true; kill ${app:-} 2>/dev/null || true' EXIT
    # the server writes its display number once it takes connections
    for _ in $(seq 400); do [[ -s "$WORK/display" ]] && break; sleep 0.05; done
    [[ -s "$WORK/display" ]] || fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
    DISPLAY=":$(head -n 1 "$WORK/display")"
    export DISPLAY
}

# find_window: sets wid to the program's window (pid in $app) once it is
# shown; fails at once when the program has ended.
find_window() {
    wid=""
    for _ in $(seq 4000); do
        wid="$(xdotool search --onlyvisible --name '^Quillo Numbrook$' 2>/dev/null | head -n 1 || true)"
        [[ -n "$wid" ]] && break
        kill -0 "${app:-}" 2>/dev/null || fail "the program ended without a window: $(grep -v ALSA "$WORK/app.log" | tail -n 2)"
        sleep 0.005
    done
    [[ -n "$wid" ]] || fail "no window appeared"
}

# pixel_at PNG X Y: the colour of a pixel of a screenshot, as RRGGBB.
pixel_at() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -oE '#[0-9A-F]{6}' | tr -d '#'
}
