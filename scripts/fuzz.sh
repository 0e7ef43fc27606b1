#!/usr/bin/env bash
# Fuzzes every parser of outside input (fuzz/FuzzTargets.h) with clang's
# libFuzzer under the address and undefined-behaviour sanitizers.
#
#   bash scripts/fuzz.sh [SECONDS_PER_TARGET [TARGETS_AT_ONCE]]
#
# Defaults: 60 seconds per target, two targets at a time; FUZZ_TARGETS="a b"
# runs only the targets named. Builds in build-fuzz/ (clang-14,
# -DVELMORA_FUZZ=ON); each target starts from its seeds and found cases
# (fuzz/seeds/<target>, fuzz/cases/<target>) plus what earlier runs kept in
# build-fuzz/fuzz-corpus/<target>. A finding (crash,
# sanitizer report, broken property, time-out) is saved as
# build-fuzz/fuzz-findings/<target>/crash-... and the script ends with status
# 1; copy it into fuzz/cases/<target>/ once the fault is mended, and the
# ordinary tests replay it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
at_once="${2:-2}"
build=build-fuzz
targets=(task-line task-list settings-file language-file identify-log
         title-set-listing encoder-output ifo avi-file subtitle-file
         source-description frame-timing zero-filled task-list-folders)
[ -n "${FUZZ_TARGETS:-}" ] && read -r -a targets <<< "$FUZZ_TARGETS"

# The picture generator runs during the build, instrumented like the rest;
# Qt's objects alive at its exit are no leak of ours.
mkdir -p "$build"
ASAN_OPTIONS=detect_leaks=0 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DVELMORA_FUZZ=ON -DBUILD_TESTING=OFF > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j"${JOBS:-2}" --target fuzz-targets

mkdir -p "$build/fuzz-logs"
run_target() {
  local name=$1 corpus="$build/fuzz-corpus/$1" findings="$build/fuzz-findings/$1"
  mkdir -p "$corpus" "$findings"
  local kind file
  for kind in seeds cases; do
    for file in fuzz/$kind/$name/*; do
      [ -f "$file" ] && cp "$file" "$corpus/$kind-$(basename "$file")"
    done
  done
  local dict=()
  [ -f "fuzz/dicts/$name.dict" ] && dict=(-dict="fuzz/dicts/$name.dict")
  if "$build/bin/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$corpus" \
       > "$build/fuzz-logs/$name.log" 2>&1; then
    echo ok > "$build/fuzz-logs/$name.status"
  else
    echo FINDING > "$build/fuzz-logs/$name.status"
  fi
}
export -f run_target
export build seconds
echo "== fuzzing ${#targets[@]} targets, $seconds s each, $at_once at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$at_once" -I{} bash -c 'run_target {}'

failed=0
printf '%-18s %-8s %12s %8s %8s %10s\n' target result executions cov features corpus
for name in "${targets[@]}"; do
  log="$build/fuzz-logs/$name.log"
  result=$(cat "$build/fuzz-logs/$name.status")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<< "$last")
  printf '%-18s %-8s %12s %8s %8s %10s\n' "$name" "$result" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
    "${corp:-?}"
  if [ "$result" != ok ]; then
    failed=1
    echo "--- $name: the end of $log"
    tail -40 "$log"
  fi
done
exit "$failed"
