#!/usr/bin/env bash
# Retakes the pictures of docs/screenshots/ and, beside each, the frame dump it was drawn from.
#   scripts/screenshots.sh [BUILD_DIR]
# Each scene script of docs/screenshots/scenes/ marks its pictures with "# shot NAME" lines. It runs
# once headless to find each mark's simulated second (where the next line that runs begins), then
# in the window under a virtual display at a phone's 2400x1080 with 110-pixel camera cut-outs'
# worth of room, writing NAME.png and NAME.json. The shots listed in ARABIC_SHOTS are taken again
# with the screens in Arabic, as NAME_ar.png and NAME_ar.json. SCREENSHOT_SIZE (WIDTHxHEIGHT) and
# SCREENSHOT_DIR take the pictures at another size, into another folder, to look at without
# changing the README's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
busgame="$build_dir/src/app/busgame"
out="${SCREENSHOT_DIR:-$root/docs/screenshots}"
size="${SCREENSHOT_SIZE:-2400x1080}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ARABIC_SHOTS="main_menu player_panel driving consent_form"
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}" SDL_AUDIODRIVER=dummy

# The options a scene script's first line asks for ("# run: --start-scene 2 --level 1").
options_of() { sed -n '1s/^# run: //p' "$1"; }

# "NAME SECONDS" for each mark of the script, from the event log of a headless run.
marks_of() {
  local script="$1" events="$2"
  awk '/^# shot /{print NR, $3}' "$script" | while read -r line name; do
    jq -r --argjson line "$line" 'select(.ev == "script" and .line > $line) | .t' "$events" | head -n 1 |
      awk -v name="$name" '{printf "%s %.3f\n", name, $1 - 0.02}'
  done
}

# Plays the script headless and then in the window; LANGUAGE "ar" stores the Arabic choice first.
take() {
  local script="$1" language="$2" suffix="$3" names="$4"
  local data="$work/data-$suffix-$(basename "$script" .play)"
  local -a options
  read -r -a options <<< "$(options_of "$script")"
  local preset="$work/preset.play"
  printf 'setting Language string "%s"\n' "$language" > "$preset"
  "$busgame" run --fresh --data-dir "$data-headless" --script "$preset" > /dev/null
  "$busgame" run --data-dir "$data-headless" --script "$script" --events "$work/events.jsonl" "${options[@]}" > /dev/null
  local -a shots=()
  while read -r name seconds; do
    if [ -z "$names" ] || [[ " $names " == *" $name "* ]]; then
      shots+=(--screenshot-at "$seconds:$out/$name$suffix.png" --frame-dump-at "$seconds:$out/$name$suffix.json")
    fi
  done < <(marks_of "$script" "$work/events.jsonl")
  [ ${#shots[@]} -gt 0 ] || return 0
  "$busgame" run --fresh --data-dir "$data-window" --script "$preset" > /dev/null
  xvfb-run -a -s "-screen 0 ${size}x24" "$busgame" play --data-dir "$data-window" --window-size "$size" \
    --script "$script" --draw-only-screenshots "${options[@]}" "${shots[@]}" > /dev/null
}

mkdir -p "$out"
for script in "$root"/docs/screenshots/scenes/*.play; do
  take "$script" en "" ""
  take "$script" ar "_ar" "$ARABIC_SHOTS"
done
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
