#!/usr/bin/env bash
# Builds every sound from clean into a scratch folder and reports the figures
# that matter: build time, folder size, the longest and shortest files, and
# the theme's seam (its first and last 10 ms, measured with sox).
#   tools/voice/measure_sounds.sh BUILD_DIR [JOBS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:?usage: $0 BUILD_DIR [JOBS]}"
jobs="${2:-$(nproc)}"
tones="$build/tools/voice/numbrook_tones"
[[ -x "$tones" ]] || cmake --build "$build" --target numbrook_tones
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s.%N)
python3 "$root/tools/voice/build_sounds.py" --jobs "$jobs" \
    --script "$root/assets/voice/voice-script.txt" --voices "$root/assets/voice/voices.txt" \
    --tones "$tones" --out "$scratch/NBKWAV" --state "$scratch/stamps"
end=$(date +%s.%N)
cd "$scratch/NBKWAV"
echo "build from clean: $(awk "BEGIN { printf \"%.1f\", $end - $start }") s with $jobs workers"
echo "folder: $(ls | wc -l) files, $(du -sh . | cut -f1)"
for f in *; do echo "$(soxi -D "$f") $f"; done | sort -n > "$scratch/lengths"
echo "shortest: $(head -1 "$scratch/lengths")"
echo "longest speech: $(grep -v theme.wav "$scratch/lengths" | tail -1)"
echo "theme: $(grep theme.wav "$scratch/lengths")"
seam() { sox theme.wav -n trim "$@" stat 2>&1 | grep -E 'Maximum amplitude|RMS +amplitude|Maximum delta'; }
echo "theme, first 10 ms:"; seam 0 0.01
echo "theme, last 10 ms:"; seam -0.01
sox theme.wav "$scratch/tail.wav" trim -0.01
sox theme.wav "$scratch/head.wav" trim 0 0.01
echo "theme, last 10 ms then first 10 ms, as the loop plays them:"
sox "$scratch/tail.wav" "$scratch/head.wav" -n stat 2>&1 | grep -E 'Maximum delta|RMS +delta'
