# Walks the whole tree of menu screens with the mouse, each click aimed at a
# plate found on a screenshot of the screen it is made on; ends with Quit.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu_walk.sh"

start_walk walk
expect main 6
choose 1; expect classroom 3
choose 1; expect number_match 5
choose 5; expect classroom 3               # Choose Another Activity
choose 2; expect learn_the_facts 5
choose 1; expect number_range 5            # Addition Facts
choose 5; expect learn_the_facts 5         # Return to Previous Menu
choose 4; expect number_range 5            # Division Facts
choose 5; expect learn_the_facts 5
choose 5; expect classroom 3
choose 3; expect main 6                    # Return to Main Menu

# Worksheets: every operation's range menu; each of them leads to the main menu
for op in 1 2 3; do
    choose 4; expect worksheet_operation 5
    choose "$op"; expect "ranges_$op" 5
    choose 5; expect main 6                # Return to Previous Menu
done
choose 4; expect worksheet_operation 5
choose 2; expect ranges_2 5
choose 1; print_ok; expect main 6          # Differences 1-5 is printed, then the main menu
choose 4; expect worksheet_operation 5
choose 4; expect ranges_4 4                # Division: three ranges and a way back
choose 4; expect main 6                    # Return to Main Menu
choose 4; expect worksheet_operation 5
choose 4; expect ranges_4 4
choose 3; print_ok; expect main 6          # Quotients 1-9
choose 4; expect worksheet_operation 5
choose 5; expect main 6                    # Return to Main Menu

choose 3; expect coloring_book 6
choose 1; print_ok; expect coloring_book 6 # Print Rexo #1 comes back
choose 6; expect main 6                    # Return to Previous Menu

# the pointer resting on the third plate frames it (kept for a look)
read -r x y _ < <(sed -n 3p <<<"$PLATES_NOW")
send "move $x $y"
send "shot $WORK/main-pointer-on-item-3.png"

choose 6 # Quit
end_walk
expect_status 0 "Quit"
expect_last_trace walk "exit 0"
expect_trace walk "live dcs 0 objects 0" # ShutDown released every context and object
[[ "$(cd "$WORK/printed" && ls)" == $'Rexo 1.pdf\nWorksheet (2).pdf\nWorksheet.pdf' ]] ||
    fail "printed: $(ls "$WORK/printed")"
(( $(grep -c "open NbkPak\\\\nbkmenu.PCX" "$WORK/walk.trace") == 1 )) || fail "the menu backdrop was read more than once"
echo "$visited screens visited, ${#seen[@]} different menus; 1 passed, 0 failed"
