#!/bin/sh
# Builds what decides a number (the sizing core and the pure planning
# library) with no Qt at all, and runs its tests: the code the web page
# compiles must not lean on Qt. Fails when any compile command names a Qt
# include directory.
set -eu
cd "$(dirname "$0")/.."
out=build-pure
cmake -S . -B "$out" -DSTORAGE_PURE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build "$out" --parallel "$(nproc)"
if grep -qi 'qt' "$out/compile_commands.json"; then
    grep -io '[^ "]*qt[^ "]*' "$out/compile_commands.json" | sort -u >&2
    echo "pure-build.sh: the pure build names Qt" >&2
    exit 1
fi
ctest --test-dir "$out" --output-on-failure --timeout 300
