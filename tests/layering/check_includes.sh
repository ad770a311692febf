#!/usr/bin/env bash
# Fails when a module of the program includes a library the platform keeps
# to itself, a header by a path that climbs out of the module folders, or the
# clocks, threads and random numbers of the standard library (the program
# takes those from the platform). The platform's own headers are out of the
# modules' reach in the build itself (check_seam.py).
set -euo pipefail
src="$1"
modules=(shell interact picture media activities records print resources)
pattern='^\s*#\s*include\s*[<"](SDL|ft2build|freetype|fontconfig|cairo|pixman|sqlite3|chrono|thread|random|\.\./)'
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
