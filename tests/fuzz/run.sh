#!/usr/bin/env bash
# The libFuzzer targets of the readers of outside input (pcx, wav, text,
# names, script, edit), built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer in a build of its own.
#
#   run.sh build DIR                 build DIR/NAME_fuzz for every target (incremental)
#   run.sh smoke DIR NAME [SECONDS]  a short run on a copy of corpus/NAME (20 s; the test command)
#   run.sh run DIR NAME [SECONDS]    the long run (600 s), new inputs kept in DIR/found-NAME
#
# By hand, from the repository:  tests/fuzz/run.sh build build/fuzz && tests/fuzz/run.sh run build/fuzz wav
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
what="${1:?build, smoke or run}"
dir="$(realpath -m "${2:?build folder}")"

case "$what" in
build)
    if [[ ! -f "$dir/build.ninja" ]]; then
        CC=clang CXX=clang++ cmake -S "$here/target" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
    fi
    cmake --build "$dir"
    ;;
smoke | run)
    name="${3:?which target: pcx, wav, text, names, script or edit}"
    fuzzer="$dir/${name}_fuzz"
    seconds="${4:-$([[ $what == smoke ]] && echo 20 || echo 600)}"
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    if [[ $what == run ]]; then
        found="$dir/found-$name"
        mkdir -p "$found"
    else
        found="$work/found"
        mkdir -p "$found"
    fi
    ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -max_len=70000 -print_final_stats=1 -artifact_prefix="$work/" "$found" "$here/corpus/$name" \
        2>"$work/log" || { tail -60 "$work/log"; cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$dir/" 2>/dev/null || true; exit 1; }
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done' "$work/log" || tail -5 "$work/log"
    ;;
*)
    echo "usage: run.sh build DIR | run.sh smoke|run DIR NAME [SECONDS]" >&2
    exit 2
    ;;
esac
