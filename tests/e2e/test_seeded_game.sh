# A game replays exactly from its --seed (seeded_game.py).
set -euo pipefail
exec python3 "$(dirname "$0")/seeded_game.py" "$@"
