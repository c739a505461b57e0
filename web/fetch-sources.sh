#!/bin/sh
# Fetches the Debian source packages of the C libraries the page's module
# links (zlib, expat, libzip, libxlsxwriter, libcsv, utf8proc) into $1, with
# a source list of our own: the mirror the system's apt uses, as deb-src, so
# that nothing under /etc/apt changes.
set -eu
dir=$1
mkdir -p "$dir/apt-lists/partial" "$dir/apt-cache/archives/partial" "$dir/src"
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -n 's/^URIs: *\([^ ]*\).*/\1/p; s/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' |
    grep -v security | head -n 1)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror:-http://deb.debian.org/debian} $suite main" \
    >"$dir/sources.list"
apt_options="-o Dir::Etc::sourcelist=$dir/sources.list -o Dir::Etc::sourceparts=- \
-o Dir::State::Lists=$dir/apt-lists -o Dir::Cache=$dir/apt-cache -o APT::Get::List-Cleanup=0"
# shellcheck disable=SC2086
apt-get -qq $apt_options update
cd "$dir/src"
for package in zlib expat libzip libxlsxwriter libcsv utf8proc; do
    # shellcheck disable=SC2086
    ls -d "$package"-*/ >/dev/null 2>&1 || apt-get -qq $apt_options source "$package"
done
