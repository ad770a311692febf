# The real window's sound under Xvfb (by whole pixels, so that the menu plates
# are found), through SDL's disk audio driver into a file: the theme reaches
# the device as its file holds it; entering a game stops it, and the spoken
# prompt follows whole and ends, so the game goes on.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768
here="$(cd "$(dirname "$0")" && pwd)"
device="$WORK/device.raw"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$device" \
    "$NUMBROOK" --scale whole --windows-dir "$WORK/windows" --data-dir "$DATA" --trace "$WORK/sdl.trace" >"$WORK/app.log" 2>&1 &
app=$!
find_window
wait_trace() {
    for _ in $(seq 400); do grep -qF -- "$1" "$WORK/sdl.trace" 2>/dev/null && return; sleep 0.05; done
    fail "the trace never said '$1'"
}
# holds WAV: whether the device file holds the samples of the sound file
# (the first SECONDS of them, or all), one after another; the driver writes
# its file in blocks of 4 KB
holds() { # wav, seconds
    python3 - "$DATA/NBKWAV/$1" "$device" "${2:-0}" <<'PY'
import struct, sys
wav, device, seconds = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), float(sys.argv[3])
at = wav.index(b"data")
samples = wav[at + 8:at + 8 + struct.unpack("<I", wav[at + 4:at + 8])[0]]
if seconds:
    samples = samples[:int(seconds * 22050) * 2]
sys.exit(0 if len(samples) > 1000 and device.find(samples) >= 0 else 1)
PY
}

wait_trace 'dialog "NAME_DLOG"'
xdotool key --window "$wid" Escape # on as the guest
wait_trace 'sound-start NBKWAV\theme.wav'
sleep 2
holds theme.wav 1 || fail "the device did not get the theme's first second"

plate() { # k: clicks plate k of the menu the window shows
    xdotool mousemove --window "$wid" 70 72
    for _ in $(seq 50); do
        sleep 0.2
        import -window "$wid" -depth 8 "$WORK/menu.ppm"
        read -r x y _ < <(python3 "$here/plates.py" "$WORK/menu.ppm" | sed -n "$1p") || true
        [[ -n "${x:-}" ]] && break
    done
    [[ -n "${x:-}" ]] || fail "no plate $1 on the screen"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    x=""
}
plate 1 # Classroom
plate 1 # Number Match
plate 1 # Numbers to Objects
wait_trace 'sound-end NBKWAV\theme.wav'
wait_trace 'sound-end NBKWAV\NB21101.WAV' # the prompt's end was told
kill -TERM "$app" # the device closes with the program, and its file is complete
wait "$app" || true
holds NB21101.WAV || fail "the device did not get the whole prompt"
echo "1 passed, 0 failed"
