#!/usr/bin/env bash
# Runs the static checks of .clang-tidy over the .cpp files of src/, in parallel, through a built
# tree's compile commands (CI runs it over its plain build), and prints what they find.
#   scripts/tidy.sh BUILD_DIR
# The checks walk everything a file reads, and most of that is the same library headers, so the
# files of a target that compile with the same flags (a library's batches, or the files of a target
# that builds them one by one) are read as one: a file under BUILD_DIR/tidy/ includes them
# all, and its headers are walked once instead of once a batch. A file its target keeps out of the
# batches stays alone. Should a group not compile as one file (two of its files define one name),
# it is read again in halves, down to the files as the build compiles them, so the grouping never
# hides a finding nor makes one up.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:?usage: tidy.sh BUILD_DIR}"
commands="$build_dir/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "tidy: $commands is missing; configure $build_dir first" >&2
  exit 2
fi
build_dir="$(cd "$build_dir" && pwd)"
work="$build_dir/tidy"
rm -rf "$work"
mkdir -p "$work"

# A line a group, the largest first so the small ones fill the cores around it: the folder, the
# flags (the command without its compiler, output and input), then the files it reads.
jq -r --arg src "$root/src/" --arg batches "$build_dir/src/" '
  [.[] | select((.file | startswith($src)) or
                ((.file | startswith($batches)) and (.file | test("/Unity/unity_[0-9]+_cxx\\.cxx$"))))
       | {directory, file, batch: (.file | test("/Unity/")),
          target: (.command | capture(" -o (?<o>[^ ]+) -c ").o | sub("\\.dir/.*"; "")),
          flags: (.command | sub("^[^ ]+ "; "") | sub(" -o [^ ]+ -c [^ ]+$"; ""))}]
  | group_by([.target, .directory, .flags])
  | map(if any(.batch) then
          [map(select(.batch)) | sort_by(.file | capture("unity_(?<n>[0-9]+)_").n | tonumber)]
          + map(select(.batch | not) | [.])
        else [.] end)
  | flatten(1)
  | sort_by(-(map(if .batch then 8 else 1 end) | add))
  | .[] | [.[0].directory, .[0].flags] + map(.file) | join("\t")' "$commands" > "$work/groups"

tidy_files() {
  local log="$1" directory="$2" flags="$3" file
  shift 3
  if [ $# -eq 1 ]; then
    file="$1"
  else
    file="$work/group-$(printf '%s\n' "$@" | sha256sum | cut -c1-16).cpp"
    printf '#include "%s"\n' "$@" > "$file"
  fi
  if (cd "$directory" && sh -c "clang-tidy --quiet --config-file=\"\$0\" \"\$1\" -- $flags" "$root/.clang-tidy" "$file") \
      > "$log" 2>&1; then
    return 0
  fi
  if [ $# -eq 1 ] || ! grep -q '\[clang-diagnostic-error\]' "$log"; then
    return 1
  fi
  # Two of the files may clash once in one file: each half is read apart, and so on down to one.
  local half=$(($# / 2)) status=0
  echo "tidy: $# batches or files of one target do not compile as one file; reading them in halves" > "$log"
  tidy_files "$log.1" "$directory" "$flags" "${@:1:half}" || status=1
  tidy_files "$log.2" "$directory" "$flags" "${@:half+1}" || status=1
  cat "$log.1" "$log.2" >> "$log"
  return "$status"
}

# One line of the groups, numbered: its findings go to a log of that number.
tidy_group() {
  local -a fields
  IFS=$'\t' read -r -a fields <<< "$1"
  tidy_files "$work/${fields[0]}.log" "${fields[@]:1}"
}
export -f tidy_files tidy_group
export root work
status=0
nl -ba -w1 -s$'\t' "$work/groups" | xargs -P "$(nproc 2>/dev/null || echo 2)" -d '\n' -n 1 \
  bash -c 'tidy_group "$1"' _ || status=1
cat "$work"/*.log > "$build_dir/clang-tidy.log"
if [ "$status" -ne 0 ]; then
  grep -E -A4 '(warning|error):' "$build_dir/clang-tidy.log" || cat "$build_dir/clang-tidy.log"
  echo "tidy: findings above"
  exit 1
fi
echo "tidy: $(wc -l < "$work/groups") groups of src/ files, no findings"
