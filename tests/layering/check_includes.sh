#!/usr/bin/env bash
# Fails when a module of the program includes a library the platform keeps
# to itself, a platform-internal header, or the clocks, threads and random
# numbers of the standard library (the program takes those from the platform).
set -euo pipefail
src="$1"
modules=(shell interact picture media activities records print resources)
pattern='^\s*#\s*include\s*[<"](SDL|ft2build|freetype|fontconfig|cairo|pixman|chrono|thread|random|core/|host/|kernel/|user/|gdi/|mmsystem/|commdlg/|printing/)'
found=0
for m in "${modules[@]}"; do
    [[ -d "$src/$m" ]] || continue
    if grep -rnE "$pattern" "$src/$m"; then found=1; fi
done
if ((found)); then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "layering: 1 passed, 0 failed"
