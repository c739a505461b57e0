#!/bin/sh
# Builds the planner as one offline web page, build-web/存储规划.html, and
# build-web/storage-planner-web.zip: the planning library compiled to
# WebAssembly with emscripten, the C libraries it reads and writes files with
# built from Debian's sources into a cache under build-web/, and the page's
# script bundled with esbuild. Installs emscripten and chromium with apt and
# the page's npm packages with npm ci when they are missing.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=$root/build-web
mkdir -p "$out"
need=
command -v emcc >/dev/null || need="$need emscripten"
command -v chromium >/dev/null || need="$need chromium"
command -v zip >/dev/null || need="$need zip"
[ -f /usr/include/nlohmann/json.hpp ] || need="$need nlohmann-json3-dev"
if [ -n "$need" ]; then
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need >/dev/null
fi
prefix=$out/deps/prefix
web/fetch-sources.sh "$out/sources"
web/build-libs.sh "$out/sources" "$prefix"

# The module: the sizing core and the pure planning library, as the pure
# CMake target lists them, with the page's entry points. Each folder of a
# listed source is an include directory, as the target makes it.
sources=$(cmake -P web/list-sources.cmake)
includes=$(for source in $sources; do echo "-I$(dirname "$source")"; done | sort -u | tr '\n' ' ')
# The module's entry points write JSON with nlohmann json (header-only), from
# a folder that holds only its headers, so that no other host header leaks in.
mkdir -p "$out/obj" "$out/json-include"
ln -sfn /usr/include/nlohmann "$out/json-include/nlohmann"
objects=
for source in $sources web/module/*.cpp; do
    object=$out/obj/$(echo "${source%.cpp}" | tr / _).o
    case $source in
    web/module/*) json="-isystem $out/json-include" ;;
    *) json= ;;
    esac
    if [ ! -f "$object" ] || [ -n "$(find "$source" src/planning src/core web/module -newer "$object" -name '*.[ch]*' | head -n 1)" ]; then
        # shellcheck disable=SC2086
        em++ -std=c++17 -O2 -fexceptions -Wall -Wextra -Wpedantic -DUTF8PROC_STATIC $includes -Iweb/module -isystem "$prefix/include" $json \
            -c "$source" -o "$object" &
    fi
    objects="$objects $object"
done
wait
# Links at -O2 run the optimiser's JavaScript tools, which need Debian's node modules.
# shellcheck disable=SC2086
NODE_PATH=/usr/share/nodejs em++ -O2 -fexceptions --bind $objects -L"$prefix/lib" -lxlsxwriter -lzip -lexpat -lz -lcsv -lutf8proc \
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=createPlanner -sDYNAMIC_EXECUTION=0 \
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web,node -o "$out/planner-module.js"

node web/catalogue.mjs "$out/catalogue.json" resource/plan_zh_CN.ts resource/planner_zh_CN.ts \
    resource/report_zh_CN.ts resource/web_zh_CN.ts
cd web
[ -d node_modules ] && [ node_modules -nt package-lock.json ] || npm ci --no-audit --no-fund --silent
node_modules/.bin/esbuild src/main.js --bundle --format=iife --target=chrome80 --minify \
    --outfile="$out/page.js" --log-level=warning
node assemble.mjs page.html src/page.css "$out/planner-module.js" "$out/page.js" "$out/存储规划.html"
cd "$out"
rm -f storage-planner-web.zip
zip -q storage-planner-web.zip 存储规划.html
ls -l 存储规划.html storage-planner-web.zip
