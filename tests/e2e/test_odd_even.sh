# Odd 'n Even played by mouse from what the screen shows.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/odd_even_game.py" "$NUMBROOK" "$DATA" "$WORK"
