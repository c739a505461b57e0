#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite with CTest
# under the offscreen platform; then the same suite built with Address-, Leak-
# and UndefinedBehaviorSanitizer, and the fuzzer (when clang is there).
set -eu
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/deps.sh $build_packages $test_packages
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# What decides a number, built and tested with no Qt at all.
scripts/pure-build.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --timeout 300

sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-sanitize --parallel "$jobs"
# Exact stacks on every allocation, so that the one suppression matches only
# what it names.
ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --timeout 900

scripts/fuzz.sh 60

# The planner as one web page, built and tested against the native storage-plan.
web/build.sh && web/test.sh
