#!/usr/bin/env bash
# Times a fresh clone's first start on two cores: scripts/setup --program
# (what scripts/run does before it starts the program) and then the program,
# headless, up to its first screen (the first "shot" of its script).
#   tests/bench/first_start.sh [warm|cold] [COMMIT]
# warm: the speech cache of $XDG_CACHE_HOME (or ~/.cache) as it is; cold: an
# empty one. Prints the seconds, the CPU seconds of the build and the load.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mode="${1:-warm}"
commit="${2:-HEAD}"
work="$(mktemp -d /tmp/numbrook-first-start.XXXXXX)"
trap 'rm -rf "$work"' EXIT
git clone -q "$root" "$work/clone"
git -C "$work/clone" checkout -q "$commit"
if [[ "$mode" == cold ]]; then export XDG_CACHE_HOME="$work/cache"; fi
unset NUMBROOK_JOBS
cd "$work/clone"
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
/usr/bin/time -o "$work/cpu" -f "%U %S" taskset -c 0,1 scripts/setup --program >"$work/setup.log" 2>&1 ||
    { tail -20 "$work/setup.log"; exit 1; }
built=$(date +%s.%N)
mkdir -p "$work/windows"
printf 'shot %s/first.png\nclose\n' "$work" |
    taskset -c 0,1 build/numbrook --headless --script - --data-dir build/data --windows-dir "$work/windows" >/dev/null
shown=$(date +%s.%N)
[[ -s "$work/first.png" ]] || { echo "first-start: no first screen"; exit 1; }
awk -v m="$mode" -v c="$(git rev-parse --short HEAD)" -v a="$start" -v b="$built" -v s="$shown" \
    -v cpu="$(awk '{print $1 + $2}' "$work/cpu")" -v l0="$load_before" -v l1="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "%s %s: first screen %.1f s (build %.1f s, %.1f CPU s), load %s -> %s\n", c, m, s - a, b - a, cpu, l0, l1 }'
