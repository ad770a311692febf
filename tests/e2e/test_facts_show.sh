# Learn the Facts answered wrong at every problem, then shown with beads:
# the wrong card framed red, the counts spoken to their ends, the other
# cards face down and the right one framed blue; 0 of 10 stored.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/facts.py" "$NUMBROOK" "$DATA" "$WORK" 1:1:show 2:3:show 3:4:show 4:4:show
