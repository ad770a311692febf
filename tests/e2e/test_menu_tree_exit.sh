# File > Exit and the close button end the program with exit code 0 from the
# wait of a menu deep in the tree, reached by clicks on its plates.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu_walk.sh"
passed=0
while IFS='|' read -r name path plates ending; do
    start_walk "$name"
    expect main 6
    for k in $path; do
        choose "$k"
        look "$name"
    done
    count="$(grep -c . <<<"$PLATES_NOW" || true)"
    [[ "$count" == "$plates" ]] || fail "$name: $count plates on the last menu, expected $plates"
    while IFS= read -r line; do send "$line"; done < <(printf '%b\n' "$ending")
    end_walk
    expect_status 0 "$name"
    expect_last_trace "$name" "exit 0"
    expect_trace "$name" "live dcs 0 objects 0" # ShutDown released every context and object
    passed=$((passed + 1))
done <<'CASES'
number_range_keys|1 2 3|5|key ALT+F\nkey X
coloring_book_mouse|3|6|click 17 29\nclick 30 67
worksheet_ranges_close|4 4|4|close
CASES
echo "$passed passed, 0 failed"
