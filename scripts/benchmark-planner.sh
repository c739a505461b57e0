#!/bin/sh
# The planner window over 100,000 camera groups in a Release build: time to
# open the file (CSV, then an .xlsx workbook) and show every result, time of
# one edit, peak memory.
# Usage: scripts/benchmark-planner.sh [groups]
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j2 --target planner-probe >/dev/null
for format in csv xlsx; do
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} build-release/tests/planner-probe "${1:-100000}" $format
    echo
done
