#!/usr/bin/env bash
# Measures the hosts at rest: processor time of a headless run that waits 60 s
# of virtual time, and, under Xvfb, the time until the window is mapped, the
# processor share while waiting 10 s, and the peak memory. SCREEN sets the X
# screen's size (1024x768), NUMBROOK_ARGS the program's options.
# Usage: tests/bench/measure_host.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
app="$build/numbrook"
data="$build/data"
work="$(mktemp -d)"
trap 'rm -rf "$work"; kill ${xvfb:-} ${pid:-} 2>/dev/null || true' EXIT

printf 'wait 60000\nclose\n' >"$work/idle.txt"
/usr/bin/time -f '%U %S' -o "$work/time" "$app" --headless --script "$work/idle.txt" \
    --windows-dir "$work/win" --data-dir "$data" >/dev/null 2>&1 || true # the script ends in the main menu
read -r user sys <"$work/time"
echo "headless, 60 s of virtual time: $(awk -v u="$user" -v s="$sys" 'BEGIN {print u + s}') s of processor time"

exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
g++ -O2 -o "$work/map_timer" "$(dirname "$0")/map_timer.cpp" -lX11
for run in 1 2 3 4 5; do
    # shellcheck disable=SC2086 # the options are words
    echo "start to mapped window, run $run: $("$work/map_timer" "$app" ${NUMBROOK_ARGS:-} --windows-dir "$work/win" --data-dir "$data" 2>/dev/null) ms"
done
# shellcheck disable=SC2086
"$app" ${NUMBROOK_ARGS:-} --windows-dir "$work/win" --data-dir "$data" >/dev/null 2>&1 &
pid=$!
sleep 3 # the splash
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "SDL host waiting 10 s: $(awk -v a="$after" -v b="$before" -v hz="$hz" 'BEGIN {printf "%.2f", (a - b) * 100 / hz / 10}') % of a core"
echo "peak memory: $(awk '/VmHWM/ {print $2 / 1024 " MiB"}' "/proc/$pid/status")"
