# The progress report by mouse over students' files made for it.
source "$(dirname "$0")/lib.sh"
python3 "$(dirname "$0")/progress_report.py" "$NUMBROOK" "$DATA" "$WORK"
