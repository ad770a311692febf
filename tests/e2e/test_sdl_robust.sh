# The real window under Xvfb when things go wrong around it: File > Exit 50
# times on a busy machine without a sound device, exit code 0 every time;
# SIGTERM at the name list, in a menu and in a game ends it at once with 0;
# the X server killed under it ends it within a second; an unreachable
# display is one clear line and a non-zero exit, and a later start works.
source "$(dirname "$0")/lib.sh"
for tool in Xvfb xdotool import convert python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done
PLATES="$(dirname "$0")/plates.py"

pids=()
stop_all() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop_all EXIT

# start_x: a new X server; sets DISPLAY and XVFB
start_x() {
    exec 5>"$WORK/display"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp >>"$WORK/xvfb.log" 2>&1 &
    XVFB=$!
    pids+=("$XVFB")
    for _ in $(seq 200); do [[ -s "$WORK/display" ]] && break; sleep 0.05; done
    DISPLAY=":$(head -n 1 "$WORK/display")"
    export DISPLAY
    exec 5>&-
}

# start_app NAME [OPTION...]: the program with its trace in $WORK/NAME.trace; sets APP
start_app() {
    local name="$1"
    shift
    mkdir -p "$WORK/$name"
    "$NUMBROOK" --windows-dir "$WORK/$name" --data-dir "$DATA" --trace "$WORK/$name.trace" "$@" \
        >"$WORK/$name.out" 2>&1 &
    APP=$!
    pids+=("$APP")
}

wait_trace() { # name, text
    for _ in $(seq 600); do grep -qF -- "$2" "$WORK/$1.trace" 2>/dev/null && return; sleep 0.05; done
    fail "$1: the trace never said '$2'"
}

# window_of PID: the program's visible window
window_of() {
    local wid=""
    for _ in $(seq 400); do
        wid="$(xdotool search --all --onlyvisible --pid "$1" --name '^Quillo Numbrook$' 2>/dev/null | head -n 1 || true)"
        [[ -n "$wid" ]] && break
        sleep 0.02
    done
    [[ -n "$wid" ]] || fail "no window of $1 appeared"
    echo "$wid"
}

# ended_within PID MS: waits for the process; sets STATUS and TOOK (ms)
ended_within() {
    local start
    start=$(date +%s%N)
    for _ in $(seq $(($2 / 10))); do kill -0 "$1" 2>/dev/null || break; sleep 0.01; done
    TOOK=$((($(date +%s%N) - start) / 1000000))
    kill -0 "$1" 2>/dev/null && fail "the program was still running after $2 ms"
    set +e
    wait "$1"
    STATUS=$?
    set -e
}

# press WID KEY...: keys typed into the window, as a person would (it takes the focus first)
press() {
    local wid="$1"
    shift
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.1
    done
}

# click_plate WID N: clicks menu plate N of what the window shows
click_plate() {
    xdotool mousemove --window "$1" 70 72 # away from every plate, so that none is framed
    sleep 0.3
    import -window "$1" -depth 8 "$WORK/shot.ppm"
    local plate
    plate="$(python3 "$PLATES" "$WORK/shot.ppm" | sed -n "$2p")"
    [[ -n "$plate" ]] || fail "no plate $2 on the screen"
    read -r cx cy _ <<<"$plate"
    xdotool mousemove --window "$1" "$cx" "$cy" click 1
}

start_x

# File > Exit, 50 times, with every core of four kept busy and no sound device
busy=()
for _ in 1 2 3 4; do
    (while :; do :; done) &
    busy+=("$!")
    pids+=("$!")
done
# Ten copies at a time, each step taken in all ten before the next, so that
# one copy's wait (the splash page's two seconds above all) goes by while
# the others are served.
copies=10
for round in $(seq "${EXIT_ROUNDS:-5}"); do
    apps=()
    for copy in $(seq "$copies"); do
        start_app "exit-$round-$copy" --no-sound
        apps+=("$APP")
    done
    wids=()
    for copy in $(seq "$copies"); do
        wait_trace "exit-$round-$copy" 'dialog "NAME_DLOG"'
        wids+=("$(window_of "${apps[$((copy - 1))]}")")
        press "${wids[$((copy - 1))]}" Escape
    done
    for copy in $(seq "$copies"); do wait_trace "exit-$round-$copy" 'dialog-end "NAME_DLOG"'; done
    sleep 0.3 # the main menu drawn and waiting
    for wid in "${wids[@]}"; do press "$wid" alt+f x; done
    for copy in $(seq "$copies"); do
        ended_within "${apps[$((copy - 1))]}" 10000
        [[ "$STATUS" == 0 ]] || fail "File > Exit, run $round.$copy: exit code $STATUS ($(tail -2 "$WORK/exit-$round-$copy.out"))"
        grep -q '^[0-9]* exit 0$' "$WORK/exit-$round-$copy.trace" || fail "run $round.$copy: the trace has no exit 0"
    done
done
kill "${busy[@]}" 2>/dev/null || true
echo "File > Exit 50 times on a busy machine: exit code 0 each time"

# SIGTERM at the name list, in a menu and in a game
# to_classroom NAME: a start as the guest, on to the Classroom menu; sets APP and WID
to_classroom() {
    start_app "$1"
    wait_trace "$1" 'dialog "NAME_DLOG"'
    WID="$(window_of "$APP")"
    press "$WID" Escape
    wait_trace "$1" 'dialog-end "NAME_DLOG"'
    sleep 0.5
    click_plate "$WID" 1 # Classroom
    sleep 0.5
}
term_ends() { # name, where
    kill -TERM "$APP"
    ended_within "$APP" 1000
    [[ "$STATUS" == 0 ]] || fail "SIGTERM $2: exit code $STATUS"
    grep -q '^[0-9]* exit 0$' "$WORK/$1.trace" || fail "SIGTERM $2: the trace has no exit 0"
    echo "SIGTERM $2: exit 0 after $TOOK ms"
}
start_app term-names
wait_trace term-names 'dialog "NAME_DLOG"'
term_ends term-names "at the name list"
to_classroom term-menu
term_ends term-menu "in a menu"
to_classroom term-game
click_plate "$WID" 1 # Number Match
sleep 0.5
click_plate "$WID" 3 # Odd 'n Even
wait_trace term-game 'NBKBRD1.PCX'
sleep 1
term_ends term-game "in a game"

# The X server killed under the program
start_app lost
wait_trace lost 'dialog "NAME_DLOG"'
kill -KILL "$XVFB"
ended_within "$APP" 1000
echo "the X server killed: the program ended after $TOOK ms with code $STATUS"
[[ "$STATUS" != 0 ]] || fail "a lost display ended the program with 0"

# An unreachable display, then a start that works
start_x
real="$DISPLAY"
for n in $(seq 90 199); do [[ -e "/tmp/.X11-unix/X$n" ]] || break; done
export DISPLAY=":$n" # no X server there
set +e
timeout 20 "$NUMBROOK" --windows-dir "$WORK/later" --data-dir "$DATA" >"$WORK/none.out" 2>&1
STATUS=$?
set -e
[[ "$STATUS" != 0 ]] || fail "no display: exit code 0"
[[ "$(wc -l <"$WORK/none.out")" == 1 ]] || fail "no display: not one line: $(cat "$WORK/none.out")"
grep -q '^numbrook: cannot open the display' "$WORK/none.out" || fail "no display: $(cat "$WORK/none.out")"
echo "no display: $(cat "$WORK/none.out") (exit $STATUS)"
export DISPLAY="$real"
start_app later
wait_trace later 'dialog "NAME_DLOG"'
grep -q 'already running' "$WORK/later.trace" && fail "the later start found the lock held"
kill -TERM "$APP"
ended_within "$APP" 1000
[[ "$STATUS" == 0 ]] || fail "the later start ended with $STATUS"
echo "1 passed, 0 failed"
