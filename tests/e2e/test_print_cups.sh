# Printing by mouse from the menus to a CUPS queue of a scheduler of the
# test's own (print_cups_walk.sh; exit 77 where cupsd cannot run).
bash "$(dirname "$0")/../platform/print_cups_scheduler.sh" bash "$(dirname "$0")/print_cups_walk.sh" "$@"
