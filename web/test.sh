#!/bin/sh
# Tests the page that build.sh built: the module alone in node against the
# native digits, then the page in headless Chromium against the native
# storage-plan (built in build/ by ../test.sh).
set -eu
cd "$(dirname "$0")/.."
out=build-web
plan=${STORAGE_PLAN:-build/storage-plan}
mkdir -p "$out/screens"
g++ -std=c++17 -O1 -Isrc/core -Isrc/planning/read web/tests/digits.cpp src/core/sizing.cpp \
    src/planning/read/values.cpp -o "$out/native-digits"
status=0
node web/tests/test-module.mjs "$(pwd)/$out/planner-module.js" "$out/native-digits" || status=1
node web/tests/test-page.mjs "$out/存储规划.html" "$plan" \
    docs/example-sites.xlsx "$out/screens" || status=1
exit $status
