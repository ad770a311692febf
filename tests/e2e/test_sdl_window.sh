# The real window under Xvfb, by whole pixels: the 640 by 480 frame with its
# menu bar, the light-grey surround and the centred main window; File > Exit
# with real clicks ends it with code 0.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768

start=$(date +%s%N)
"$NUMBROOK" --scale whole --windows-dir "$WORK/windows" --data-dir "$DATA" --trace "$WORK/sdl.trace" >"$WORK/app.log" 2>&1 &
app=$!
find_window
mapped=$(date +%s%N)
echo "time to the mapped window: $(( (mapped - start) / 1000000 )) ms"

eval "$(xdotool getwindowgeometry --shell "$wid")"
[[ "$WIDTH" == 640 && "$HEIGHT" == 480 ]] || fail "the window is $WIDTH by $HEIGHT"
# waits until the trace has a line with TEXT
wait_trace() {
    for _ in $(seq 400); do grep -qF -- "$1" "$WORK/sdl.trace" 2>/dev/null && return; sleep 0.05; done
    fail "the trace never said '$1'"
}
wait_trace 'dialog "NAME_DLOG"' # after the splash's two seconds
xdotool key --window "$wid" Escape # the name list: on as the guest
wait_trace 'dialog-end "NAME_DLOG"'
sleep 0.5 # the main menu is drawn
import -window root "$WORK/sdl.png"

pixel() { pixel_at "$WORK/sdl.png" $((X + $1)) $((Y + $2)); } # x y in the window
while read -r x y want what; do
    got="$(pixel "$x" "$y")"
    [[ "$got" == "$want" ]] || fail "$what at $x,$y is #$got, expected #$want"
done <<'POINTS'
30 200 C0C0C0 the light-grey surround
600 300 C0C0C0 the light-grey surround
100 10 000080 the active caption
300 29 FFFFFF the menu bar
64 200 000000 the main window's border
575 449 000000 the main window's border, bottom right
POINTS

xdotool mousemove --window "$wid" 17 29 click 1
sleep 0.3
xdotool mousemove --window "$wid" 30 67 click 1
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
set +e
wait "$app"
status=$?
set -e
[[ "$status" == 0 ]] || fail "the program ended with $status"
echo "1 passed, 0 failed"
