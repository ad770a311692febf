#!/usr/bin/env bash
# Lints every shell script (shellcheck, warnings and errors), every Python
# file (pyflakes) or every JavaScript file (ESLint, eslint.json) of the
# project: lint.sh shell|python|javascript ROOT.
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
    javascript) ending=js shebang='^#!.*node$' ;;
    esac
    while IFS= read -r -d '' f; do
        if [[ "$f" == *."$ending" ]] || head -n 1 "$f" | grep -qaE "$shebang"; then echo "$f"; fi
    done < <(find scripts tests tools packaging .ci src debian -name node_modules -prune -o -type f -print0 | sort -z)
}
mapfile -t files < <(of_kind)
# the page's scripts run in the browser, the tests' in node
eslint_by_place() {
    local page=() node=() f
    for f in "$@"; do if [[ "$f" == tests/* ]]; then node+=("$f"); else page+=("$f"); fi; done
    # Debian's ESLint finds its modules there, whichever node runs it
    local eslint=(env NODE_PATH=/usr/share/nodejs eslint --no-eslintrc -c tests/lint/eslint.json -f unix)
    "${eslint[@]}" --env browser "${page[@]}" && "${eslint[@]}" --env node "${node[@]}"
}
case "$kind" in
shell) tool=shellcheck; command=(shellcheck -S warning -f gcc) ;;
python) tool=pyflakes; command=(pyflakes3) ;;
javascript) tool=eslint; command=(eslint_by_place) ;;
*) echo "lint: unknown kind '$kind'" >&2; exit 2 ;;
esac
if ! "${command[@]}" "${files[@]}"; then
    echo "lint: $tool over ${#files[@]} files: 0 passed, 1 failed"
    exit 1
fi
echo "lint: $tool over ${#files[@]} files: 1 passed, 0 failed"
