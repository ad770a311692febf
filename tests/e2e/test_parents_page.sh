# The Parent's Page paged by mouse from what the screen shows.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/parents_page.py" "$NUMBROOK" "$DATA" "$WORK"
