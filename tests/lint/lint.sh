#!/usr/bin/env bash
# Lints every shell script (shellcheck, warnings and errors) or every Python
# file (pyflakes) of the project: lint.sh shell|python ROOT.
set -euo pipefail
kind="$1"
cd "$2"
# the files of that language: by their ending, or by the shell their first line names
# (npm's packages for the browser's tests left out)
of_kind() {
    local f ending shebang
    case "$kind" in
    shell) ending=sh shebang='^#!.*[/ ](ba)?sh$' ;;
    python) ending=py shebang='^#!.*python3?$' ;;
    esac
    while IFS= read -r -d '' f; do
        if [[ "$f" == *."$ending" ]] || head -n 1 "$f" | grep -qaE "$shebang"; then echo "$f"; fi
    done < <(find scripts tests tools packaging .ci debian -name node_modules -prune -o -type f -print0 | sort -z)
}
mapfile -t files < <(of_kind)
case "$kind" in
shell) tool=shellcheck; command=(shellcheck -S warning -f gcc) ;;
python) tool=pyflakes; command=(pyflakes3) ;;
*) echo "lint: unknown kind '$kind'" >&2; exit 2 ;;
esac
if ! "${command[@]}" "${files[@]}"; then
    echo "lint: $tool over ${#files[@]} files: 0 passed, 1 failed"
    exit 1
fi
echo "lint: $tool over ${#files[@]} files: 1 passed, 0 failed"
