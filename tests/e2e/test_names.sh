# The name list after the splash, by keyboard, over several starts in one
# Windows directory: the first start makes the students' file, students are
# added tidied, a duplicate is refused, the second of three is deleted, and
# an accented name is stored in Windows-1252. Each run ends with the close
# button on the main menu.
source "$(dirname "$0")/lib.sh"
FILE="$WORK/windows/rexodata/nbk.dat"
NEW_NAME='key TAB\nkey TAB\nkey RETURN\n' # from the list to New Name, pressed
TO_OK='key SHIFT+TAB\nkey RETURN\n'       # from New Name back to OK, pressed

run() { # name, script lines (printf escapes)
    printf "wait 2500\\n$2close\\n" >"$WORK/$1.txt"
    run_script "$1"
    expect_status 0 "$1"
    expect_last_trace "$1" "exit 0"
}
size_of() { stat -c %s "$1"; }
bytes_at() { # file, offset, count: the bytes in hex, one string
    od -An -tx1 -v -j "$2" -N "$3" "$1" | tr -d ' \n'
}
zeros() { printf '%0*d' $(($1 * 2)) 0; }
hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }

run first 'key ESCAPE\n'
[[ -f "$FILE" ]] || fail "the first start made no $FILE"
[[ "$(size_of "$FILE")" == 0 ]] || fail "the new file is not empty"
expect_trace first 'dialog "NAME_DLOG"'
expect_trace first 'dialog-end "NAME_DLOG" 0'

# blanks before, between and after the first name
run add "${NEW_NAME}type   Ann   Marie\nkey SPACE\nkey SPACE\nkey TAB\ntype Lee\nkey RETURN\n$TO_OK"
[[ "$(size_of "$FILE")" == 192 ]] || fail "add: the file holds $(size_of "$FILE") bytes"
[[ "$(bytes_at "$FILE" 0 32)" == "$(hex 'Ann Marie')$(zeros 23)" ]] || fail "add: the first name is $(bytes_at "$FILE" 0 32)"
[[ "$(bytes_at "$FILE" 32 32)" == "$(hex Lee)$(zeros 29)" ]] || fail "add: the last name is $(bytes_at "$FILE" 32 32)"
[[ "$(bytes_at "$FILE" 64 128)" == "$(zeros 128)" ]] || fail "add: the scores are not all 0"
expect_trace add 'dialog-end "ADDNAME_DLOG" 1'

# the same student in other capitals: refused, the add dialog stays until Escape
run duplicate "${NEW_NAME}type ANN MARIE\nkey TAB\ntype lee\nkey RETURN\nkey RETURN\nkey ESCAPE\nkey ESCAPE\n"
expect_trace duplicate 'messagebox "" "Ann Marie Lee already exists."'
grep -q 'dialog-end "ADDNAME_DLOG" 1' "$WORK/duplicate.trace" && fail "duplicate: the add dialog ended with OK"
order="$(grep -nE 'messagebox-end|dialog-end "ADDNAME_DLOG"' "$WORK/duplicate.trace" | cut -d' ' -f2 | tr '\n' ' ')"
[[ "$order" == 'messagebox-end dialog-end ' ]] || fail "duplicate: the add dialog did not outlast the message ($order)"
[[ "$(size_of "$FILE")" == 192 ]] || fail "duplicate: the file changed"

run three "${NEW_NAME}type Bob\nkey TAB\ntype Stone\nkey RETURN\nkey RETURN\ntype Cleo\nkey TAB\ntype Park\nkey RETURN\n$TO_OK"
[[ "$(size_of "$FILE")" == 576 ]] || fail "three: the file holds $(size_of "$FILE") bytes"
cp "$FILE" "$WORK/three.dat"

# after a restart the list starts on Ann Marie Lee; down to Bob Stone, Delete Name, OK
run delete "shot $WORK/names.png\nkey DOWN\nkey TAB\nkey TAB\nkey TAB\nkey RETURN\nkey TAB\nkey RETURN\nkey ESCAPE\n"
expect_trace delete "dialog-item 101 text"
expect_trace delete "\"Are you sure you want to delete Bob Stone's records?\""
[[ "$(size_of "$FILE")" == 576 ]] || fail "delete: the file changed its length"
cmp -s -n 192 "$FILE" "$WORK/three.dat" || fail "delete: the first student moved"
cmp -s -n 192 -i 192:384 "$FILE" "$WORK/three.dat" || fail "delete: the third student is not second"
[[ "$(bytes_at "$FILE" 384 1)$(bytes_at "$FILE" 416 1)" == 0000 ]] || fail "delete: the last record keeps a name"
[[ -s "$WORK/names.png" ]] || fail "no screenshot of the name list"

# typed as UTF-8, kept as the Windows-1252 byte; it takes the blank record's place
run accent "${NEW_NAME}type Zoë\nkey TAB\ntype Lee\nkey RETURN\n$TO_OK"
[[ "$(bytes_at "$FILE" 384 4)" == 5a6feb00 ]] || fail "accent: the name is stored as $(bytes_at "$FILE" 384 4)"
[[ "$(size_of "$FILE")" == 576 ]] || fail "accent: the file grew"
echo "1 passed, 0 failed"
