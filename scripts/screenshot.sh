#!/bin/sh
# Takes a screenshot of the running calculator under Xvfb.
# Usage: scripts/screenshot.sh [program] [output.png]
set -eu
program=${1:-build/storage-calculator}
output=${2:-docs/screenshot.png}
mkdir -p "$(dirname "$output")"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    "$1" & pid=$!
    sleep 3
    import -window root -crop 900x560+0+0 "$2"
    kill $pid
' sh "$program" "$output"
echo "wrote $output"
