#!/usr/bin/env bash
# Sets up, builds and runs the game headless from launch: the splash, then the menu. Arguments go
# to `busgame run` (default: 20 seconds, event log on standard output).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" >&2
if [ $# -eq 0 ]; then
  set -- --seconds 20 --events -
fi
exec "$root/build/src/app/busgame" run "$@"
