#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with address and undefined-behaviour sanitizers, in
# build-fuzz/) and runs each for a while on a copy of its corpus in tests/fuzz/corpus/<target>/.
# Fails on a crash, a sanitizer report, a leak or a hang, and says where the input that caused it
# is kept and how to run it again.
#   scripts/fuzz.sh [--update-corpus] [--seed N] [--jobs N] [--build-dir DIR] [TARGET|all] [SECONDS]
# TARGET is scene_data, console_script, settings_store, ads_file, event_log or plain_json (default:
# all); SECONDS is each target's time (default 60). --update-corpus merges what the run found that
# covers new ground back into the repository's corpus, which is otherwise left alone. --seed N makes
# the mutations the same from run to run (CI uses one, so that what it finds a run on another
# machine finds too); without it each run takes new ground. --jobs N runs N targets at once (default
# 1; each target is one process on one core). --build-dir DIR takes the targets from a build
# configured with BUSGAME_FUZZ (CI's sanitized clang build) instead of build-fuzz/.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets_all=(scene_data console_script settings_store ads_file event_log plain_json)

update_corpus=0
seed=()
jobs=1
build_dir="$root/build-fuzz"
own_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --update-corpus) update_corpus=1; shift ;;
    --jobs)
      if ! [[ "${2:-}" =~ ^[1-9][0-9]*$ ]]; then
        echo "fuzz: --jobs takes a whole number above 0, not \"${2:-}\"" >&2
        exit 2
      fi
      jobs="$2"; shift 2 ;;
    --build-dir)
      if [ ! -f "${2:-}/CMakeCache.txt" ] || ! grep -q '^BUSGAME_FUZZ:BOOL=ON$' "$2/CMakeCache.txt"; then
        echo "fuzz: --build-dir \"${2:-}\" is no build configured with -DBUSGAME_FUZZ=ON" >&2
        exit 2
      fi
      build_dir="$(cd "$2" && pwd)"; own_build=0; shift 2 ;;
    --seed)
      if ! [[ "${2:-}" =~ ^[1-9][0-9]*$ ]]; then
        echo "fuzz: --seed takes a whole number above 0, not \"${2:-}\"" >&2
        exit 2
      fi
      seed=(-seed="$2"); shift 2 ;;
    *) break ;;
  esac
done
target="${1:-all}"
seconds="${2:-60}"
if [ "$target" = "all" ]; then
  targets=("${targets_all[@]}")
elif [[ " ${targets_all[*]} " == *" $target "* ]]; then
  targets=("$target")
else
  echo "fuzz: unknown target \"$target\" (known: ${targets_all[*]}, all)" >&2
  exit 2
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: SECONDS must be a whole number above 0, not \"$seconds\"" >&2
  exit 2
fi

if [ "$own_build" -eq 1 ]; then
  "$root/scripts/setup.sh" "$build_dir" -DCMAKE_CXX_COMPILER=clang++-14 -DBUSGAME_FUZZ=ON
else
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]/#/fuzz_}"
fi

# A leak fails the run as a crash does; a report stops at once and says where it was.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# One target's run; its output goes to its log, its exit status to a file beside it. A target runs
# in its build folder, from which it finds the shipped data.
fuzz_target() {
  local t="$1" run_dir="$build_dir/fuzz-runs/$1" status=0
  local dict=()
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  # -timeout: one input that takes this long counts as a hang.
  (cd "$build_dir/tests/fuzz" && "./fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -print_final_stats=1 "${seed[@]}" "${dict[@]}" -artifact_prefix="$run_dir/found/" "$run_dir/corpus") \
    > "$run_dir/log" 2>&1 || status=$?
  echo "$status" > "$run_dir/status"
}

for t in "${targets[@]}"; do
  run_dir="$build_dir/fuzz-runs/$t"
  rm -rf "$run_dir"
  mkdir -p "$run_dir/corpus" "$run_dir/found"
  cp "$root/tests/fuzz/corpus/$t/"* "$run_dir/corpus/"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  echo "== fuzz $t for ${seconds}s =="
  fuzz_target "$t" &
done
wait

failed=()
for t in "${targets[@]}"; do
  run_dir="$build_dir/fuzz-runs/$t"
  if [ "$(cat "$run_dir/status")" -eq 0 ]; then
    echo "== $t =="
    grep -E '^(stat::number_of_executed_units|stat::new_units_added)' "$run_dir/log" || true
  else
    failed+=("$t")
    tail -n 60 "$run_dir/log"
    echo "fuzz: $t failed; its whole output is in $run_dir/log"
    for input in "$run_dir/found/"*; do
      [ -e "$input" ] || continue
      echo "fuzz: the input is $input"
      echo "      run it again: (cd $build_dir/tests/fuzz && ./fuzz_$t $input)"
    done
  fi
  if [ "$update_corpus" -eq 1 ]; then
    (cd "$build_dir/tests/fuzz" && "./fuzz_$t" -merge=1 "$root/tests/fuzz/corpus/$t" "$run_dir/corpus") > "$run_dir/merge.log" 2>&1
    echo "fuzz: merged what $t found into tests/fuzz/corpus/$t/"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]}"
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a fault"
