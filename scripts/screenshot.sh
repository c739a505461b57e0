#!/bin/sh
# Screenshot of the running calculator under Xvfb, with a CJK font, for the
# README. Usage: scripts/screenshot.sh [program] [output.png]
set -eu
cd "$(dirname "$0")/.."
. scripts/packages.sh
# shellcheck disable=SC2086
scripts/deps.sh $screenshot_packages
program=${1:-build/storage-calculator}
output=${2:-docs/screenshot.png}
mkdir -p "$(dirname "$output")"
# The window is fixed at 858 x 493; with no window manager it opens at (0, 0).
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    "$1" & pid=$!
    sleep 3
    import -window root -crop 858x493+0+0 +repage "$2"
    kill $pid
' sh "$program" "$output"
echo "wrote $output"
