#!/usr/bin/env bash
# The whole test run, as CI does it:
#   1. the Debian packages (scripts/install-deps.sh);
#   2. a release build with warnings as errors, the style check, every test;
#   3. a separate build with the address and undefined-behaviour sanitizers,
#      running the core, platform and engine tests under them;
#   4. the fuzz targets (scripts/fuzz.sh), a minute each, two at a time.
# Build folders: build/, build-sanitize/ and build-fuzz/ (kept, so ccache and
# CMake make a second run quick). JOBS sets the parallelism (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-2}"

# Each stage says how long it took, so the run's time is watched on every CI
# run (the whole run must stay well under the CI limit of 90 minutes).
stage_start=$SECONDS
stage_done() {
  echo "== $1 took $((SECONDS - stage_start)) s (whole run so far: $SECONDS s)"
  stage_start=$SECONDS
}

bash scripts/install-deps.sh
stage_done "packages"

echo "== release build (warnings as errors)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELMORA_WERROR=ON
cmake --build build -j"$jobs"
stage_done "release build"
cmake --build build --target format-check
# The tests run at the lowest priority, the one every run gives its encoder
# by default: at the usual one, a test busy beside an encoding test took the
# encoder's processor time almost entirely (a 6-second test took 150 s).
nice -n 19 ctest --test-dir build --output-on-failure -j"$jobs"
stage_done "style check and every test"

echo "== sanitizer build (address, undefined): core, platform and engine tests"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DVELMORA_SANITIZE=address,undefined
cmake --build build-sanitize -j"$jobs" --target core_tests sys_tests engine_tests
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
  nice -n 19 ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -L '^(core|sys|engine)$'
stage_done "sanitizer build and tests"

echo "== fuzzing every parser of outside input"
bash scripts/fuzz.sh 60 "$jobs"
stage_done "fuzzing"
