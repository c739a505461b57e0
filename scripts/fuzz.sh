#!/bin/sh
# Builds the fuzz targets (the sizing arithmetic; the batch reader and
# planner; the workbook reader; the worksheet reader over sheet XML; the
# styles reader, number formats and date forms) with
# clang's libFuzzer and Address- and UndefinedBehaviorSanitizer (Debian's
# clang-14 and libclang-rt-14-dev), and runs each for a bounded time over a
# working copy of its committed seed corpus. Skips, with a note, when clang
# is not there.
# Usage: scripts/fuzz.sh [seconds per target]   (default 60)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ]; then
    echo "fuzz.sh: clang++ not found; the corpus replays in CTest still ran"
    exit 0
fi
out=build-fuzz
sanitizers="-fsanitize=address,undefined,float-cast-overflow,integer-divide-by-zero -fno-sanitize-recover=all"
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER="$clang" -DCMAKE_BUILD_TYPE=Debug -DSTORAGE_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$out" --parallel "$(nproc)" --target fuzz_sizing fuzz_batch fuzz_xlsx fuzz_sheet fuzz_styles >/dev/null

run() { # target corpus [libFuzzer options]
    target=$1 corpus=$2
    shift 2
    mkdir -p "$out/corpus-$target"
    if ! (cd "$out" && ASAN_OPTIONS=detect_leaks=1 "tests/fuzz_$target" -max_total_time="$seconds" \
        -print_final_stats=1 "$@" "corpus-$target" "../tests/fuzz/$corpus" \
        >"fuzz-$target.log" 2>&1); then
        tail -40 "$out/fuzz-$target.log"
        echo "fuzz.sh: fuzz_$target found an input; see $out/crash-* and $out/fuzz-$target.log" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz-$target.log")
    echo "fuzz.sh: fuzz_$target: $runs executions in ${seconds} s, no finding"
}
run sizing corpus
run batch batch-corpus
run xlsx xlsx-corpus
run sheet sheet-corpus -dict=../tests/fuzz/sheet.dict
run styles styles-corpus
