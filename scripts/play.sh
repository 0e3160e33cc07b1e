#!/usr/bin/env bash
# Sets up, builds and plays the game. Where a display is at hand (DISPLAY or WAYLAND_DISPLAY), it
# opens the window (`busgame play`) on the player's own saved state, a new player's first launch the
# first time; where none is, or with --headless, it plays headless as a new player would: from
# launch through the menu and all ten levels, then quits, printing a line per level won and, last,
# the line that sums up the session's ads (`busgame report`), with the saved state in
# build/autoplay-data, never the player's own. Other arguments go to `busgame run` instead, and
# nothing else is printed.
#   scripts/play.sh [--headless | RUN_ARGS...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" >&2
headless=0
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
  if [ $# -gt 0 ]; then
    echo "play: --headless takes no other arguments" >&2
    exit 2
  fi
elif [ $# -gt 0 ]; then
  exec "$root/build/src/app/busgame" run "$@"
fi
if [ "$headless" -eq 0 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$root/build/src/app/busgame" play || status=$?
  # 2: the window did not start (it said why: a display out of reach, a store another run holds);
  # anything else is how the game ended.
  if [ "$status" -ne 2 ]; then
    exit "$status"
  fi
  echo "play: the window did not start; playing headless instead" >&2
fi
events="$root/build/autoplay-events.jsonl"
"$root/build/src/app/busgame" run --fresh --autoplay --data-dir "$root/build/autoplay-data" --events "$events"
"$root/build/src/app/busgame" report "$events" | tail -n 1
