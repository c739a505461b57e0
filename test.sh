#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite with CTest
# under the offscreen platform.
set -eu
cd "$(dirname "$0")"
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/deps.sh $build_packages $test_packages
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --timeout 300
