# Numbers to Objects and Objects to Numbers played by mouse from what the
# screen shows; the scores in the students' file.
set -euo pipefail
exec python3 "$(dirname "$0")/numbers_games.py" "$@"
