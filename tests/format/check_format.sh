#!/usr/bin/env bash
# Fails when a C++ file of the project is not in the layout of its
# .clang-format; lists the files, to be fixed with clang-format -i.
set -euo pipefail
root="$1"
format="${CLANG_FORMAT:-clang-format-14}"
command -v "$format" >/dev/null || format=clang-format
cd "$root"
# (npm's packages for the browser's tests left out)
mapfile -t files < <(find src tests tools -name node_modules -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print |
    sort)
bad=()
for f in "${files[@]}"; do
    "$format" --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if ((${#bad[@]})); then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "format: 0 passed, 1 failed (clang-format -i the files above)"
    exit 1
fi
echo "format: ${#files[@]} files formatted"
