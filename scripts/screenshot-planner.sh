#!/bin/sh
# Screenshot of the planner with the example workbook open, under Xvfb, for the
# README. Usage: scripts/screenshot-planner.sh [scale] [output.png]
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/deps.sh $screenshot_packages
scale=${1:-1}
output=${2:-docs/planner.png}
width=$((1200 * scale))
height=$((700 * scale))
xvfb-run -a -s "-screen 0 $((width + 100))x$((height + 100))x24" env QT_SCALE_FACTOR="$scale" sh -c '
    build/storage-planner --lang zh docs/example-sites.xlsx & pid=$!
    sleep 3
    import -window root -crop "$1x$2+0+0" +repage "$3"
    kill $pid
' sh "$width" "$height" "$output"
echo "wrote $output"
