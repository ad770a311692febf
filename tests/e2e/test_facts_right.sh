# Learn the Facts answered right at every problem, read from the screen:
# addition and multiplication at 1-9 (two-digit results), subtraction at
# 5-9 and division at each of its four ranges; 10 of 10 stored each time.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/facts.py" "$NUMBROOK" "$DATA" "$WORK" \
    1:4:right 2:3:right 3:4:right 4:1:right 4:2:right 4:3:right 4:4:right
