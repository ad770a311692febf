# --fullscreen by whole pixels on an X server without a window manager (a
# kiosk): the window covers the 1920 by 1080 screen, the page scaled by 2 in
# its middle; F11 gives the window back its own size.
source "$(dirname "$0")/lib.sh"
start_xvfb 1920x1080

"$NUMBROOK" --fullscreen --scale whole --no-sound --windows-dir "$WORK/windows" --data-dir "$DATA" --trace "$WORK/full.trace" \
    >"$WORK/app.log" 2>&1 &
app=$!
find_window
# waits until the window has the size W x H
wait_size() {
    for _ in $(seq 200); do
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]] && return
        sleep 0.02
    done
    fail "the window is $WIDTH by $HEIGHT at $X,$Y, expected $1 by $2"
}
wait_size 1920 1080
[[ "$X" == 0 && "$Y" == 0 ]] || fail "the full-screen window is at $X,$Y"
for _ in $(seq 400); do grep -qF 'dialog "NAME_DLOG"' "$WORK/full.trace" 2>/dev/null && break; sleep 0.05; done
sleep 0.3
import -window root "$WORK/full.png"
pixel() { pixel_at "$WORK/full.png" "$1" "$2"; } # x y on the screen
# the page (640 by 480, scaled by 2) lies at 320,60 .. 1600,1020
while read -r x y want what; do
    got="$(pixel "$x" "$y")"
    [[ "$got" == "$want" ]] || fail "$what at $x,$y is #$got, expected #$want"
done <<'POINTS'
10 10 000000 the black around the page
1910 1070 000000 the black around the page
380 460 C0C0C0 the light-grey surround, page 30,200
1520 660 C0C0C0 the light-grey surround, page 600,300
POINTS

xdotool key --window "$wid" F11
wait_size 1280 960
kill "$app"
echo "1 passed, 0 failed"
