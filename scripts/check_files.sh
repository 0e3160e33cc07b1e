#!/usr/bin/env bash
# Compiles each source file alone, syntax only, in parallel: the batched build would not notice a
# file that compiles only beside the others of its batch (an include it takes from them).
#   scripts/check_files.sh [--built BATCHED_DIR] BUILD_DIR [PATH...]
# BUILD_DIR is a build configured with -DBUSGAME_UNITY=OFF, whose compile_commands.json names each
# file alone; PATHs (relative to the repository, default: src/ tests/ bench/) choose the files.
# --built BATCHED_DIR names a batched build of the same tree, brought up to date first: the files it
# compiled on their own are not read again (the first file of each batch, which nothing precedes,
# and the files built outside the batches), since its compiler has just done the same. The
# commands run with clang++-14, which reads a file in a fraction of g++'s time. A file that passed
# is not read again while what it reads is the same: its preprocessed text and its flags (with the
# clone's own path taken out) are kept as a key in ${XDG_CACHE_HOME:-~/.cache}/busgame-check-files,
# which preprocessing finds in a tenth of the time the check takes; CI's clones share it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
built=""
if [ "${1:-}" = "--built" ]; then
  built="${2:?usage: check_files.sh [--built BATCHED_DIR] BUILD_DIR [PATH...]}"
  shift 2
  if [ ! -f "$built/compile_commands.json" ] || ! grep -q '/Unity/unity_' "$built/compile_commands.json"; then
    echo "check_files: --built $built is no batched build (its compile_commands.json is missing or names no batch)" >&2
    exit 2
  fi
fi
build_dir="${1:?usage: check_files.sh [--built BATCHED_DIR] BUILD_DIR [PATH...]}"
shift
[ $# -gt 0 ] || set -- src/ tests/ bench/
commands="$build_dir/compile_commands.json"
if [ ! -f "$commands" ] || grep -q '/Unity/unity_' "$commands"; then
  echo "check_files: $commands is missing or names batches; configure $build_dir with -DBUSGAME_UNITY=OFF" >&2
  exit 2
fi
prefixes="$(printf '%s\n' "$@" | jq -R . | jq -s --arg root "$root/" 'map($root + .)')"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/busgame-check-files"
mkdir -p "$cache"
# Each file's command with clang++-14 for its compiler and no output, run where it was configured to
# run.
jq -r --argjson prefixes "$prefixes" '.[] | select(.file as $f | $prefixes | any(. as $p | $f | startswith($p)))
  | "cd \(.directory | @sh) && clang++-14 \(.command | sub("^[^ ]+ "; "") | sub(" -o [^ ]+ -c "; " "))"' \
  "$commands" > "$build_dir/check_files.commands"
count="$(wc -l < "$build_dir/check_files.commands")"
compiled_alone=0
if [ -n "$built" ]; then
  cmake --build "$built" -j "$(nproc 2>/dev/null || echo 2)" > "$build_dir/check_files.build.log" 2>&1 ||
    { cat "$build_dir/check_files.build.log"; echo "check_files: the batched build $built does not build"; exit 1; }
  # Each batch's first file, and every file the batched build compiles as itself.
  jq -r '.[].file' "$built/compile_commands.json" | while IFS= read -r file; do
    case "$file" in
      */Unity/unity_*) sed -n 's/^#include "\(.*\)"$/\1/p' "$file" | head -n 1 ;;
      *) printf '%s\n' "$file" ;;
    esac
  done | sort -u > "$build_dir/check_files.compiled_alone"
  # A command ends with its file, so the lines to drop are those whose last word is listed.
  awk 'NR == FNR { alone[$0] = 1; next } { file = $NF } !(file in alone)' \
    "$build_dir/check_files.compiled_alone" "$build_dir/check_files.commands" > "$build_dir/check_files.commands.left"
  compiled_alone=$((count - $(wc -l < "$build_dir/check_files.commands.left")))
  mv "$build_dir/check_files.commands.left" "$build_dir/check_files.commands"
fi

check_one() {
  local command="$1" key
  key="$({ clang++-14 --version; printf '%s\n' "${command//$root/@root@}"; sh -c "$command -E -P"; } | sha256sum)" ||
    key=""
  key="${key%% *}"
  if [ -n "$key" ] && [ -e "$cache/$key" ]; then
    return 0
  fi
  sh -c "$command -fsyntax-only" || return 1
  [ -z "$key" ] || touch "$cache/$key"
}
export -f check_one
export root cache
if ! xargs -P "$(nproc 2>/dev/null || echo 2)" -d '\n' -n 1 bash -c 'check_one "$1"' _ < "$build_dir/check_files.commands"; then
  echo "check_files: a file above does not compile on its own"
  exit 1
fi
if [ "$compiled_alone" -gt 0 ]; then
  echo "check_files: each of $count files compiles on its own ($compiled_alone of them as the batched build compiled them)"
else
  echo "check_files: each of $count files compiles on its own"
fi
