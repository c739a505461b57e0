#!/bin/sh
# Builds the sizing fuzz target with clang's libFuzzer (Debian's clang-14 and
# libclang-rt-14-dev) and runs it for a bounded time over a working copy of
# the committed seed corpus. Skips, with a note, when clang is not there.
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ]; then
    echo "fuzz.sh: clang++ not found; the corpus replay in CTest still ran"
    exit 0
fi
out=build-fuzz
mkdir -p "$out/corpus"
"$clang" -std=c++17 -O1 -g -Isrc/core -Wall -Wextra -Wpedantic \
    -fsanitize=fuzzer,address,undefined,float-cast-overflow,integer-divide-by-zero \
    -fno-sanitize-recover=all \
    src/core/sizing.cpp tests/fuzz/fuzz_sizing.cpp -o "$out/fuzz_sizing"
cd "$out"
if ! ./fuzz_sizing -max_total_time="$seconds" -print_final_stats=1 \
    corpus ../tests/fuzz/corpus >fuzz.log 2>&1; then
    tail -40 fuzz.log
    echo "fuzz.sh: the fuzzer found an input; see $out/crash-* and $out/fuzz.log" >&2
    exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' fuzz.log)
echo "fuzz.sh: $runs executions in ${seconds} s, no finding"
