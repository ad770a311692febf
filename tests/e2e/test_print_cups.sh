# Printing by mouse from the menus to a CUPS queue of a scheduler of the
# test's own (print_cups_walk.py; exit 77 where cupsd cannot run).
here="$(dirname "$0")"
bash "$here/../platform/print_cups_scheduler.sh" pytest-3 -q -rfE -p no:cacheprovider "$here/print_cups_walk.py" \
    --numbrook "$1" --data-dir "$2" --work-dir "$3"
