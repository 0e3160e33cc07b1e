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
# which preprocessing finds in a tenth of the time the check takes; CI's clones share it. The
# third-party headers a file reaches through its own includes (JSON, GLM, GoogleTest) come from a
# header precompiled once for the files that share its flags and those headers (below).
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

build_dir="$(cd "$build_dir" && pwd)"
work="$build_dir/check_files.work"
rm -rf "$work"
mkdir -p "$work/deps" "$work/pch"
jobs="$(nproc 2>/dev/null || echo 2)"
# The third-party headers a file may take from a precompiled header, which reads each once for all
# the files that compile with the same flags and reach the same of them (their templates
# instantiated there too): half of what reading a test file costs. A file reaches a header only
# through its own includes, so one that lacks an include is still read without that header; what
# the precompiled header changes is only where in the file the header comes, first.
shared_headers=(nlohmann/json.hpp glm/glm.hpp gtest/gtest.h)

# First each file's key, and the shared headers its own includes reach: "INDEX KEY HEADERS" for
# each file not passed before.
key_one() {
  local index="${1%%$'\t'*}" command="${1#*$'\t'}" key deps header reached=""
  deps="$work/deps/$index.d"
  key="$(set -o pipefail
         { clang++-14 --version; printf '%s\n' "${command//$root/@root@}"; sh -c "$command -E -P -MD -MF '$deps'"; } |
           sha256sum)" || key=""
  key="${key%% *}"
  if [ -n "$key" ] && [ -e "$cache/$key" ]; then
    return 0
  fi
  if [ -f "$deps" ]; then
    for header in "${shared_headers[@]}"; do
      tr ' \\' '\n\n' < "$deps" | grep -qxF -e "/usr/include/$header" && reached="$reached,$header"
    done
  fi
  printf '%s %s %s\n' "$index" "${key:--}" "${reached#,}"
}
export -f key_one
export root cache work
export shared_headers_list="${shared_headers[*]}"
awk '{ printf "%d\t%s\n", NR, $0 }' "$build_dir/check_files.commands" > "$work/numbered"
xargs -P "$jobs" -d '\n' -n 1 bash -c 'shared_headers=($shared_headers_list); key_one "$1"' _ < "$work/numbered" > "$work/todo"

# Then a precompiled header for each set of flags and shared headers that three files or more share;
# "INDEX KEY PCH" for each file to read ("-" where it has none).
awk 'NR == FNR { command[NR] = $0; next }
     { c = command[$1]; sub(/ [^ ]+$/, "", c); flags[$1] = c; group = c "\t" $3; headers[$1] = $3
       if ($3 != "") { count[group]++ } key[$1] = $2; order[++n] = $1 }
     END {
       for (i = 1; i <= n; i++) {
         f = order[i]; group = flags[f] "\t" headers[f]
         if (headers[f] != "" && count[group] >= 3) {
           if (!(group in id)) { id[group] = ++groups; print groups "\t" flags[f] "\t" headers[f] > (dir "/pch/groups") }
           print f, key[f], id[group]
         } else {
           print f, key[f], "-"
         }
       }
     }' dir="$work" "$build_dir/check_files.commands" "$work/todo" > "$work/plan"
pch_one() {
  local id="${1%%$'\t'*}" rest="${1#*$'\t'}" flags headers header
  flags="${rest%$'\t'*}"
  headers="${rest##*$'\t'}"
  for header in ${headers//,/ }; do
    printf '#include <%s>\n' "$header"
  done > "$work/pch/$id.h"
  # A header that does not precompile leaves its files to be read whole.
  sh -c "$flags -x c++-header -fpch-instantiate-templates '$work/pch/$id.h' -o '$work/pch/$id.pch.part'" > /dev/null 2>&1 &&
    mv "$work/pch/$id.pch.part" "$work/pch/$id.pch"
  return 0
}
export -f pch_one
if [ -s "$work/pch/groups" ]; then
  xargs -P "$jobs" -d '\n' -n 1 bash -c 'pch_one "$1"' _ < "$work/pch/groups"
fi

check_one() {
  local index key pch command
  read -r index key pch <<< "$1"
  command="$(sed -n "${index}p" "$build_dir/check_files.commands")"
  if [ "$pch" != "-" ] && [ -f "$work/pch/$pch.pch" ]; then
    command="$command -include-pch '$work/pch/$pch.pch'"
  fi
  sh -c "$command -fsyntax-only" || return 1
  [ "$key" = "-" ] || touch "$cache/$key"
}
export -f check_one
export build_dir
if ! xargs -P "$jobs" -d '\n' -n 1 bash -c 'check_one "$1"' _ < "$work/plan"; then
  echo "check_files: a file above does not compile on its own"
  exit 1
fi
if [ "$compiled_alone" -gt 0 ]; then
  echo "check_files: each of $count files compiles on its own ($compiled_alone of them as the batched build compiled them)"
else
  echo "check_files: each of $count files compiles on its own"
fi
