# Whole runs where the machine is not as it should be: a lock that cannot be
# taken stops the start; SIGTERM ends a waiting program with 0; a theme that
# ends at once lets the input through; a menu without its backdrop is drawn
# and works; a full disk (a small file system of its own) leaves the
# students' file byte for byte.
source "$(dirname "$0")/lib.sh"
PLATES="$(dirname "$0")/plates.py"
FILE="$WORK/windows/rexodata/nbk.dat"
NEW_NAME='key TAB\nkey TAB\nkey RETURN\n' # from the list to New Name, pressed
passed=0

# three students, 576 bytes of a pattern
students() {
    mkdir -p "$(dirname "$1")"
    python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 7 + 3) % 256 if i % 192 >= 8 else 65 + i // 192 for i in range($2 * 192)))" >"$1"
}

# data_without NAME FILE [CONTENT]: a copy of the data (links) where FILE is
# missing or holds CONTENT; prints its folder
data_without() {
    local copy="$WORK/data-$1"
    cp -rs "$(realpath "$DATA")" "$copy"
    rm -f "$copy/$2"
    if [[ $# -gt 2 ]]; then printf '%b' "$3" >"$copy/$2"; fi
    echo "$copy"
}

# A folder in the lock's place: the start stops with one clear line
students "$FILE" 3
cp "$FILE" "$WORK/before.dat"
mkdir -p "$WORK/windows/numbrook.lock"
printf 'wait 2500\nkey RETURN\nclose\n' >"$WORK/lock.txt"
run_script lock
expect_status 1 "a lock that cannot be taken"
grep -q "^numbrook: cannot take the lock '.*numbrook.lock'" "$WORK/lock.err" || fail "lock: $(cat "$WORK/lock.err")"
[[ ! -s "$WORK/lock.trace" ]] || fail "lock: the program ran ($(head -3 "$WORK/lock.trace"))"
cmp -s "$FILE" "$WORK/before.dat" || fail "lock: the students' file changed"
rmdir "$WORK/windows/numbrook.lock"
passed=$((passed + 1))

# SIGTERM while the program waits for its next line, at the name list
mkfifo "$WORK/term.fifo"
"$NUMBROOK" --headless --script - --trace "$WORK/term.trace" --windows-dir "$WORK/windows" \
    --data-dir "$DATA" <"$WORK/term.fifo" >"$WORK/term.out" 2>"$WORK/term.err" &
app=$!
exec 3>"$WORK/term.fifo"
echo "wait 2500" >&3
for _ in $(seq 100); do grep -q 'dialog "NAME_DLOG"' "$WORK/term.trace" 2>/dev/null && break; sleep 0.05; done
expect_trace term 'dialog "NAME_DLOG"'
kill -TERM "$app"
set +e
wait "$app"
STATUS=$?
set -e
exec 3>&-
expect_status 0 "SIGTERM at the name list"
expect_last_trace term "exit 0"
passed=$((passed + 1))

# A theme of no samples and one of 20: the program still takes its input
for samples in 0 20; do
    copy="$(data_without "theme$samples" NBKWAV/theme.wav)"
    python3 -c "
import struct, sys
data = bytes(2 * $samples)
fmt = struct.pack('<HHIIHH', 1, 1, 22050, 44100, 2, 16)
body = b'WAVEfmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + data
sys.stdout.buffer.write(b'RIFF' + struct.pack('<I', len(body)) + body)" >"$copy/NBKWAV/theme.wav"
    printf 'wait 2500\nkey ESCAPE\nwait 500\nkey ALT+F\nkey X\n' >"$WORK/theme$samples.txt"
    set +e
    timeout 30 "$NUMBROOK" --headless --script "$WORK/theme$samples.txt" --trace "$WORK/theme$samples.trace" \
        --windows-dir "$WORK/windows" --data-dir "$copy" >"$WORK/theme$samples.out" 2>&1
    STATUS=$?
    set -e
    expect_status 0 "a theme of $samples samples"
    expect_last_trace "theme$samples" "exit 0"
    starts=$(grep -c 'open NBKWAV\\theme.wav' "$WORK/theme$samples.trace" || true)
    ((starts <= 3)) || fail "a theme of $samples samples was started $starts times"
done
passed=$((passed + 1))

# The menu backdrop missing, empty or not a picture: the plates show and work
for kind in missing empty garbage; do
    case $kind in
    missing) copy="$(data_without menu-$kind NbkPak/nbkmenu.PCX)" ;;
    empty) copy="$(data_without menu-$kind NbkPak/nbkmenu.PCX '')" ;;
    garbage) copy="$(data_without menu-$kind NbkPak/nbkmenu.PCX 'not a picture at all\n')" ;;
    esac
    coproc MENU { "$NUMBROOK" --headless --script - --trace "$WORK/menu-$kind.trace" --windows-dir "$WORK/windows" \
        --data-dir "$copy" 2>"$WORK/menu-$kind.err"; }
    menu_pid=$MENU_PID
    exec {to}>&"${MENU[1]}" {from}<&"${MENU[0]}"
    say() {
        echo "$1" >&"$to"
        read -r -t 30 answer <&"$from" || fail "$kind: no answer to '$1'"
        [[ "$answer" == ok ]] || fail "$kind: '$1' answered '$answer'"
    }
    say "wait 2500"
    say "key ESCAPE"
    say "move 70 72"
    say "shot $WORK/menu-$kind.ppm"
    plates="$(python3 "$PLATES" "$WORK/menu-$kind.ppm")"
    [[ "$(wc -l <<<"$plates")" == 6 ]] || fail "$kind: the main menu shows $(wc -l <<<"$plates") plates"
    read -r cx cy _ <<<"$(head -n 1 <<<"$plates")"
    say "click $cx $cy" # Classroom
    say "move 70 72"
    say "shot $WORK/menu-$kind-classroom.ppm"
    n="$(python3 "$PLATES" "$WORK/menu-$kind-classroom.ppm" | wc -l)"
    [[ "$n" == 3 ]] || fail "$kind: the classroom menu shows $n plates"
    say "key ALT+F"
    echo "key X" >&"$to"
    exec {to}>&-
    set +e
    wait "$menu_pid"
    STATUS=$?
    set -e
    expect_status 0 "the menu without its backdrop ($kind)"
done
passed=$((passed + 1))

# A full disk: the Windows directory on a file system of 16 KiB of its own,
# filled up; or, where nothing may be mounted, files limited to what it holds
students "$FILE" 21
cp "$FILE" "$WORK/before.dat"
printf "wait 2500\\n${NEW_NAME}type Kim\\nkey TAB\\ntype Lo\\nkey RETURN\\nkey RETURN\\nkey ESCAPE\\nclose\\n" >"$WORK/full.txt"
full_run() { # the program adds a student on the full disk
    "$NUMBROOK" --headless --script "$WORK/full.txt" --trace "$WORK/full.trace" --windows-dir "$1" \
        --data-dir "$DATA" >"$WORK/full.out" 2>"$WORK/full.err"
}
small="$WORK/small"
mkdir -p "$small"
if unshare -m true 2>/dev/null && unshare -m bash -c "mount -t tmpfs -o size=16k tmpfs '$small'" 2>/dev/null; then
    export -f full_run
    export NUMBROOK DATA WORK
    set +e
    unshare -m bash -c "
        mount -t tmpfs -o size=16k tmpfs '$small' || exit 90
        mkdir -p '$small/rexodata' && cp '$FILE' '$small/rexodata/nbk.dat' && : >'$small/numbrook.lock'
        dd if=/dev/zero of='$small/filler' bs=1k count=64 2>/dev/null
        full_run '$small'
        status=\$?
        cp '$small/rexodata/nbk.dat' '$WORK/after.dat'
        ls '$small/rexodata' >'$WORK/full.ls'
        exit \$status"
    STATUS=$?
    set -e
    how="a 16 KiB tmpfs, filled"
else
    set +e
    (
        trap '' XFSZ
        ulimit -f 4 # 4 KiB: the 4,032 bytes fit, one more record does not
        full_run "$WORK/windows"
    )
    STATUS=$?
    set -e
    cp "$FILE" "$WORK/after.dat"
    ls "$WORK/windows/rexodata" >"$WORK/full.ls"
    how="files limited to 4 KiB (no mount permitted)"
fi
expect_status 0 "the full disk"
expect_trace full 'messagebox "" "Kim Lo could not be saved."'
cmp -s "$WORK/after.dat" "$WORK/before.dat" || fail "the full disk: the file is $(stat -c %s "$WORK/after.dat") bytes, not as before"
[[ "$(cat "$WORK/full.ls")" == nbk.dat ]] || fail "the full disk left $(cat "$WORK/full.ls")"
echo "a full disk ($how): the students' file is byte for byte as before"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
