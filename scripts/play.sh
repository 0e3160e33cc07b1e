#!/usr/bin/env bash
# Sets up, builds and plays the game headless as a new player would: from launch through the
# menu and all ten levels, then quits, printing a line per level won and, last, the line that sums
# up the session's ads (`busgame report`). The saved state goes to build/autoplay-data, never to
# the player's own. Arguments, if any, go to `busgame run` instead, and nothing else is printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" >&2
if [ $# -gt 0 ]; then
  exec "$root/build/src/app/busgame" run "$@"
fi
events="$root/build/autoplay-events.jsonl"
"$root/build/src/app/busgame" run --fresh --autoplay --data-dir "$root/build/autoplay-data" --events "$events"
"$root/build/src/app/busgame" report "$events" | tail -n 1
