#!/usr/bin/env bash
# Copies the program's library with the data and zeroed data of its modules
# renamed to sections of their own, which the linker gathers into two runs
# bounded by __start_/__stop_ symbols: the program tests keep and restore
# all of the modules' globals, file-local ones too, as two blocks of bytes.
# group_globals.sh IN.a OUT.a
set -euo pipefail
in="$(realpath "$1")"
out="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
ar x "$in"
for object in *.o; do
    case "$object" in
    # tables built once on first use, never changed: their heap stays theirs
    resources.cpp.o) continue ;;
    esac
    objcopy --rename-section .data=numbrook_data --rename-section .data.rel.local=numbrook_data \
        --rename-section .data.rel=numbrook_data --rename-section .bss=numbrook_bss "$object"
    # left: data made read-only once relocated, and the compiler's own
    if objdump -h "$object" | awk '{print $2}' | grep -vE '^\.data\.rel\.(ro|local\.DW\.ref\.)' |
        grep -qE '^\.(data|bss|tdata|tbss)'; then
        echo "group_globals: $object keeps globals in a section of another name:" >&2
        objdump -h "$object" | grep -E ' \.(data|bss|tdata|tbss)' >&2
        exit 1
    fi
done
rm -f "$out"
ar rcs "$out" ./*.o
