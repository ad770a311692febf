#!/usr/bin/env bash
# Fails when the program's modules call the C library other than as the
# table below allows: their time, files and chance come from the platform
# (GetTickCount, GetLocalTime, OpenFile, GetRandomSeed). Reads the symbols
# the compiled modules need: check_library_calls.sh PROGRAM.a PLATFORM.a...
# (the platform's libraries and any other the program links).
set -euo pipefail
program="$1"

# The C library's functions the modules may call, and why.
allowed=(
    memcpy memmove memset memcmp # bytes
    strlen strchr strrchr strpbrk strspn strcmp strncmp strstr # text in memory
    sin cos sincos sqrt atan2 floor ceil fabs # the beads' and the mascot's geometry
    rand srand # chance seeded once by srand(GetRandomSeed())
)
# The C++ library's parts that reach the machine's clock, files or chance.
refused_cpp='chrono|random_device|mersenne|basic_[io]?fstream|filesystem|basic_filebuf'

# an archive's lines of symbols, without the names of its members
symbols() { nm "$@" 2>/dev/null | awk 'NF && $NF !~ /:$/ {print $NF}' | sort -u; }
defined="$(symbols --defined-only "$@")"
needed="$(symbols -u "$program")"
found=0
while read -r name; do
    [[ -z "$name" ]] && continue
    if [[ "$name" == _Z* ]]; then
        if grep -qE "$refused_cpp" <<<"$name"; then
            echo "layering: a module calls $(c++filt "$name")" >&2
            found=1
        fi
        continue
    fi
    # the compiler's own and the C++ runtime's
    [[ "$name" =~ ^(_GLOBAL_OFFSET_TABLE_|__dso_handle|__cxa_.*|_Unwind_.*|__gxx_personality_v0|__stack_chk_fail|__[a-z]+san_.*|__ubsan_.*)$ ]] && continue
    grep -qxF -- "$name" <<<"$defined" && continue
    plain="${name#__}"
    plain="${plain%_chk}" # what _FORTIFY_SOURCE made of it
    for a in "${allowed[@]}"; do [[ "$plain" == "$a" ]] && continue 2; done
    echo "layering: a module calls the C library's $plain, which the platform gives the program another way" >&2
    found=1
done <<<"$needed"
if ((found)); then
    echo "layering: 0 passed, 1 failed"
    exit 1
fi
echo "layering: 1 passed, 0 failed"
