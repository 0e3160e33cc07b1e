#!/usr/bin/env bash
# Makes every sound clip the scene data names, as OUT_DIR/NAME.wav (44.1 kHz, mono, 16-bit):
# a clip whose source carries a Subtitle is its line spoken by espeak-ng; the engine, horn, brakes,
# door, rain, thunder, chimes and music are synthesised by sox. Nothing is committed as a binary: the
# build runs this. A clip is made again only when the recipe that made it changed, so a second
# run is quick. Without espeak-ng or sox it makes nothing and says so (the game then reports each
# missing clip once).
#   scripts/make_clips.sh OUT_DIR [DATA_DIR]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:?usage: make_clips.sh OUT_DIR [DATA_DIR]}"
data="${2:-$root/data}"

for tool in espeak-ng sox jq; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make_clips: $tool is not installed (scripts/setup.sh installs it); no clips made" >&2
    exit 0
  fi
done
mkdir -p "$out"

rate=44100
to_clip=(-r "$rate" -c 1 -b 16)
made=0

# Runs FUNCTION OUT_FILE ARGS... unless NAME.wav was made by the same recipe before; the recipe
# (the functions' bodies and whatever text is spoken) is kept beside the clip.
build() {
  local name="$1" recipe="$2" fn="$3"
  shift 3
  local wav="$out/$name.wav" note="$out/$name.recipe"
  if [ -f "$wav" ] && [ -f "$note" ] && [ "$(cat "$note")" = "$recipe" ]; then
    return
  fi
  "$fn" "$wav.tmp.wav" "$@"
  mv "$wav.tmp.wav" "$wav"
  printf '%s' "$recipe" >"$note"
  made=$((made + 1))
}

synth() { sox -n "${to_clip[@]}" "$1" "${@:2}"; }

# A looping sound repeats seamlessly: every tone and tremolo fits a whole number of cycles into
# the clip, and a filter is run over two lengths so that its start-up is cut away.
sound_bus_engine_idle() { synth "$1" synth 2 sawtooth 55 sawtooth mix 110 tremolo 8 40 vol 0.5 lowpass 500 trim 1 1; }
sound_engine_start() { synth "$1" synth 2.5 sawtooth 25:60 sawtooth mix 50:120 vol 0.5 lowpass 700 fade q 0.2 2.5 0.6; }
sound_horn() { synth "$1" synth 0.8 square 330 square mix 415 vol 0.4 lowpass 2500 fade q 0.02 0.8 0.1; }
# The air brakes: a hiss with a squeal in it, dying away as the bus slows.
sound_bus_brake() { synth "$1" synth 1.2 pinknoise synth 1.2 sine mix 2600 highpass 900 tremolo 14 25 fade q 0.03 1.2 0.6 vol 0.5; }
sound_bus_door() { synth "$1" synth 1.5 pinknoise band 900 500 tremolo 3 60 fade q 0.05 1.5 0.7 vol 0.8; }
sound_rain() { synth "$1" synth 4 pinknoise highpass 400 lowpass 6000 vol 0.35; }
thunder() { synth "$1" synth "$2" brownnoise lowpass "$3" fade q 0.05 "$2" "$4" vol 0.5; }
sound_thunder_1() { thunder "$1" 3 220 2.5; }
sound_thunder_2() { thunder "$1" 4 160 3.5; }
sound_thunder_3() { thunder "$1" 2.5 300 2; }
sound_button_click() { synth "$1" synth 0.06 sine 1500 fade q 0.005 0.06 0.05 vol 0.6; }
sound_check_point() { synth "$1" synth 1 pluck 880 pluck mix 1320 fade q 0 1 0.5 vol 0.7; }
sound_toll_success() {
  sox "$(note_file 0.4 pluck 523.3)" "$(note_file 0.4 pluck 659.3)" "$(note_file 1.2 pluck 784)" \
    "${to_clip[@]}" "$1" vol 0.8
}
sound_seat_belt_warning() { synth "$1" synth 0.25 sine 1000 pad 0 0.25 repeat 3 vol 0.5; }
sound_water_sound() { synth "$1" synth 1.5 pinknoise band 1200 800 tremolo 12 70 fade q 0.05 1.5 0.5 vol 0.5; }
sound_ac_sound() { synth "$1" synth 2 brownnoise lowpass 900 vol 0.4; }

# A note of the music, written once to a scratch file whose name it prints.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
note_file() {
  local f
  f="$scratch/note_$RANDOM$RANDOM.wav"
  synth "$f" synth "$1" "${@:2}"
  echo "$f"
}
# A loop of chords, each `beat` seconds, each chord's notes plucked together; the pluck has died
# away before the loop starts again, so the join is seamless.
music() {
  local outfile="$1" beat="$2"
  shift 2
  local parts=() chord
  for chord in "$@"; do
    local spec=() first=1 freq
    for freq in $chord; do
      if [ $first -eq 1 ]; then spec+=(pluck "$freq"); first=0; else spec+=(pluck mix "$freq"); fi
    done
    parts+=("$(note_file "$beat" "${spec[@]}" fade q 0 "$beat" "$(awk -v b="$beat" 'BEGIN { print b * 0.6 }')")")
  done
  sox "${parts[@]}" "${to_clip[@]}" "$outfile" vol 0.6
}
sound_menu_music() { music "$1" 1 "261.6 329.6 392" "220 261.6 329.6" "174.6 220 261.6" "196 246.9 293.7"; }
sound_level_music_1() { music "$1" 0.75 "293.7 370 440" "246.9 293.7 370" "196 246.9 293.7" "220 277.2 329.6"; }
sound_level_music_2() { music "$1" 0.5 "329.6 415.3 493.9" "277.2 329.6 415.3" "220 277.2 329.6" "246.9 311.1 370"; }

# A voice: the narrator in one voice, everyone else in another.
speak() {
  local outfile="$1" speaker="$2" line="$3" voice="en-us+m3"
  [ "$speaker" = "Narrator" ] && voice="en-gb"
  espeak-ng -v "$voice" -s 150 -w "$scratch/voice.wav" -- "$line"
  sox "$scratch/voice.wav" "${to_clip[@]}" "$outfile"
}

# A voice whose subtitle is not written yet: its name is read out, so that it is heard at all.
speak_name() {
  echo "make_clips: $2 has no subtitle and no synthesised sound; speaking its name" >&2
  speak "$1" Narrator "${2//_/ }"
}

# Every clip the scene data names, with the subtitle (speaker and line) of its source if it has
# one: "clip<TAB>speaker<TAB>line" per source. Thunder is named in the lightning's clip list.
clips_of_data() {
  find "$data" -name '*.json' ! -name '*.schema.json' -print0 | sort -z | xargs -0 jq -r '
    ((.. | objects | select(has("components")) | .components) as $c
     | ($c | map(select(.type == "AudioSource") | .fields.clip // empty) | .[]) as $clip
     | ($c | map(select(.type == "Subtitle")) | first // {fields: {}}) as $s
     | [$clip, ($s.fields.speaker // ""), ($s.fields.line // "")] | @tsv),
    (.. | objects | .Thunder? // empty | arrays | .[] | [., "", ""] | @tsv)'
}

declare -A speakers=() lines=()
while IFS=$'\t' read -r clip speaker line; do
  [ -n "$clip" ] || continue
  # A clip that several sources share takes the first subtitle found for it.
  if [ -z "${lines[$clip]:-}" ]; then
    speakers[$clip]="$speaker"
    lines[$clip]="$line"
  fi
done < <(clips_of_data)
# Sounds no source names yet, kept ready for the data.
for extra in rain; do
  [ -n "${lines[$extra]+x}" ] || lines[$extra]=""
done

helpers="$(declare -f synth note_file music thunder speak speak_name)"
for clip in $(printf '%s\n' "${!lines[@]}" | sort); do
  if [ -n "${lines[$clip]}" ]; then
    build "$clip" "voice ${speakers[$clip]}: ${lines[$clip]}"$'\n'"$helpers" speak "${speakers[$clip]}" "${lines[$clip]}"
  elif declare -F "sound_$clip" >/dev/null; then
    build "$clip" "$(declare -f "sound_$clip")"$'\n'"$helpers" "sound_$clip"
  else
    build "$clip" "voice Narrator: ${clip//_/ }"$'\n'"$helpers" speak_name "$clip"
  fi
done
touch "$out/.made"
echo "make_clips: ${#lines[@]} clips in $out ($made made now)"
