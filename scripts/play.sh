#!/usr/bin/env bash
# Sets up, builds and plays the game headless as a new player would: from launch through the
# menu and all ten levels, then quits, printing a line per level won. The saved state goes to
# build/autoplay-data, never to the player's own. Arguments, if any, go to `busgame run` instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" >&2
if [ $# -eq 0 ]; then
  set -- --fresh --autoplay --data-dir "$root/build/autoplay-data" --events "$root/build/autoplay-events.jsonl"
fi
exec "$root/build/src/app/busgame" run "$@"
