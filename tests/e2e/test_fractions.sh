# Fractions played by mouse from what the screen shows.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/fractions_game.py" "$NUMBROOK" "$DATA" "$WORK"
