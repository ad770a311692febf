#!/usr/bin/env bash
# Processor share of the real window at rest under Xvfb, with SDL's dummy
# sound driver: 10 s in the main menu with the theme playing, then 20 s of
# a game of Numbers to Objects waiting for an answer while the mascot moves.
# Each menu plate is clicked where a screenshot of the window shows it.
# SCREEN sets the X screen's size (1024x768), NUMBROOK_ARGS the program's
# options (e.g. "--fullscreen", "--scale whole").
# Usage: tests/bench/measure_game_wait.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-build}" && pwd)"
app="$build/numbrook"
data="$build/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill ${xvfb:-} ${pid:-} 2>/dev/null || true' EXIT

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
export SDL_AUDIODRIVER=dummy

SECONDS_MENU="${SECONDS_MENU:-10}"
SECONDS_GAME="${SECONDS_GAME:-20}"
# shellcheck disable=SC2086 # the options are words
"$app" ${NUMBROOK_ARGS:-} --windows-dir "$work/win" --data-dir "$data" --trace "$work/trace" >/dev/null 2>&1 &
pid=$!
wait_trace() { # text: waits until the trace has it
    for _ in $(seq 600); do grep -qF -- "$1" "$work/trace" 2>/dev/null && return; sleep 0.05; done
    echo "the trace never said '$1'" >&2
    exit 1
}
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
share() { # seconds: the processor share over that long, in % of a core
    local before after
    before=$(ticks)
    sleep "$1"
    after=$(ticks)
    awk -v a="$after" -v b="$before" -v hz="$(getconf CLK_TCK)" -v s="$1" 'BEGIN {printf "%.2f", (a - b) * 100 / hz / s}'
}
wid=""
for _ in $(seq 400); do
    wid="$(xdotool search --onlyvisible --name '^Quillo Numbrook$' 2>/dev/null | head -n 1 || true)"
    [[ -n "$wid" ]] && break
    sleep 0.05
done
wait_trace 'dialog "NAME_DLOG"'
xdotool key --window "$wid" Escape # on as the guest
wait_trace 'sound-start NBKWAV\theme.wav'
sleep 1
grep -q 'sound-start NBKWAV\\theme.wav' "$work/trace" || { echo "no theme playing" >&2; exit 1; }
echo "main menu with the theme playing, ${SECONDS_MENU} s: $(share "$SECONDS_MENU") % of a core"

plate() { # k: clicks plate k of the menu the window shows
    xdotool mousemove --window "$wid" 70 72
    sleep 0.3
    import -window "$wid" -depth 8 "$work/menu.ppm"
    read -r x y _ < <(/usr/bin/python3 "$here/../e2e/window_plates.py" "$work/menu.ppm" | sed -n "$1p")
    [[ -n "${x:-}" ]] || { echo "no plate $1 on the screen" >&2; exit 1; }
    xdotool mousemove --window "$wid" "$x" "$y" click 1
}
plate 1 # Classroom
plate 1 # Number Match
plate 1 # Numbers to Objects
wait_trace 'sound-end NBKWAV\NB21101.WAV'
sleep 1
echo "a game waiting for an answer, the mascot moving, ${SECONDS_GAME} s: $(share "$SECONDS_GAME") % of a core"
echo "peak memory: $(awk '/VmHWM/ {print $2 / 1024 " MiB"}' "/proc/$pid/status")"
