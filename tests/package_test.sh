#!/bin/sh
# Installs the build into a temporary prefix and packs it as a .deb, then
# checks the files, the desktop metadata and the package's control fields.
# Usage: package_test.sh <build dir>
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
id=example.quenvar.StorageCalculator
planner_id=example.quenvar.StoragePlanner
fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files="bin/storage-calculator
bin/storage-plan
bin/storage-planner
share/applications/$id.desktop
share/applications/$planner_id.desktop
share/bash-completion/completions/storage-plan
share/doc/storage-calculator/changelog.gz
share/doc/storage-calculator/copyright
share/icons/hicolor/512x512/apps/$id.png
share/icons/hicolor/512x512/apps/$planner_id.png
share/man/man1/storage-calculator.1.gz
share/man/man1/storage-plan.1.gz
share/man/man1/storage-planner.1.gz
share/metainfo/$id.metainfo.xml
share/metainfo/$planner_id.metainfo.xml"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f -o -type l | sed 's|^\./||' | sort)
[ "$installed" = "$expected_files" ] || fail "installed files differ:
$installed"
for program in storage-calculator storage-plan storage-planner; do
    [ -x "$work/prefix/bin/$program" ] || fail "$program is not executable"
done
# The installed planner answers on its own, outside the build tree.
[ "$("$work/prefix/bin/storage-plan" retention --rate 4M --channels 36 --capacity 45)" = "days: 30" ] ||
    fail "installed storage-plan does not answer"
file "$work/prefix/share/icons/hicolor/512x512/apps/$id.png" | grep -q "512 x 512" ||
    fail "icon is not 512 x 512"
grep -qx "Exec=storage-calculator" "$work/prefix/share/applications/$id.desktop" ||
    fail "Exec line must name the program without options"
grep -qx "Exec=storage-planner %f" "$work/prefix/share/applications/$planner_id.desktop" ||
    fail "the planner's Exec line must take a file"
# The installed planner window starts and answers its version.
QT_QPA_PLATFORM=offscreen "$work/prefix/bin/storage-planner" --version | grep -q "storage-planner 1" ||
    fail "installed storage-planner does not start"

# The installed storage-plan writes a report without a display.
printf 'site,rate,channels,days,disk,bays,raid\nA,4M,36,30,2T,16,raid6\n' |
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/prefix/bin/storage-plan" batch \
        --report "$work/plan.pdf" >/dev/null 2>&1 && head -c 5 "$work/plan.pdf" | grep -q '%PDF-' ||
    fail "installed storage-plan does not write a report"

# The installed bash completion offers subcommands, options and RAID levels.
complete_line() {
    bash -c '. /usr/share/bash-completion/bash_completion; . "$1"; read -ra COMP_WORDS <<<"$2"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$2; COMP_POINT=${#COMP_LINE}
        _storage_plan storage-plan; echo "${COMPREPLY[*]}"' _ \
        "$work/prefix/share/bash-completion/completions/storage-plan" "$1"
}
if [ -r /usr/share/bash-completion/bash_completion ]; then
    [ "$(complete_line 'storage-plan re')" = retention ] || fail "completion of a subcommand"
    [ "$(complete_line 'storage-plan batch --f')" = --format ] || fail "completion of an option"
    [ "$(complete_line 'storage-plan hardware --raid raid6')" = "raid6 raid6+1" ] ||
        fail "completion of a RAID level"
    [ "$(complete_line 'storage-plan batch --format x')" = xlsx ] || fail "completion of xlsx"
    [ "$(complete_line 'storage-plan batch --sh')" = --sheet ] || fail "completion of --sheet"
    [ "$(complete_line 'storage-plan batch --sk')" = --skip-hidden ] || fail "completion of --skip-hidden"
    [ "$(complete_line 'storage-plan capacity --lang z')" = zh ] || fail "completion of --lang"
    [ "$(complete_line 'storage-plan retention --ho')" = --hours ] || fail "completion of --hours"
    [ "$(complete_line 'storage-plan batch --rep')" = --report ] || fail "completion of --report"
    [ "$(complete_line 'storage-plan batch --ti')" = --title ] || fail "completion of --title"
    mkdir -p "$work/reports" && touch "$work/reports/plan.pdf" "$work/reports/plan.csv"
    [ "$(complete_line "storage-plan batch --report $work/reports/p")" = "$work/reports/plan.pdf" ] ||
        fail "completion of a report's file name"
    if command -v unzip >/dev/null; then
        printf 'site,rate,channels,days\nA,4M,1,1\n' |
            "$work/prefix/bin/storage-plan" batch --output "$work/plan.xlsx" --lang en
        [ "$(complete_line "storage-plan batch $work/plan.xlsx --sheet c")" = 'camera\ groups' ] ||
            fail "completion of a workbook's sheets"
    fi
else
    echo "bash-completion not installed; completion not tried"
fi

if command -v desktop-file-validate >/dev/null; then
    for entry in $id $planner_id; do
        desktop-file-validate "$work/prefix/share/applications/$entry.desktop" ||
            fail "desktop entry $entry"
    done
else
    echo "desktop-file-validate not installed; desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml" \
        "$work/prefix/share/metainfo/$planner_id.metainfo.xml" >/dev/null ||
        fail "metainfo"
else
    echo "appstreamcli not installed; metainfo not validated"
fi

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/storage-calculator_*_*.deb)
packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
[ "$packed" = "$expected_files" ] || fail "packed files differ:
$packed"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = storage-calculator ] || fail "Package"
[ "$(field Maintainer)" = "Quenvar <qv@quenvar.example>" ] || fail "Maintainer"
[ "$(field Recommends)" = "fonts-noto-cjk, fonts-dejavu-core, fonts-wqy-microhei" ] || fail "Recommends"
# Dependencies come from dpkg-shlibdeps: the Qt libraries the program links,
# and utf8proc, with which the planner tells which site names are one site.
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6 libutf8proc2; do
    field Depends | tr ',' '\n' | grep -q "^ *$lib " || fail "Depends lacks $lib: $(field Depends)"
done
field Description | grep -q "video surveillance" || fail "Description"
# Every description line fits an 80-column terminal.
field Description | awk 'length > 80 { exit 1 }' || fail "Description line over 80 characters"
if command -v lintian >/dev/null; then
    lintian "$deb" >"$work/lintian.log" 2>&1 || true
    if grep -E '^[EW]: ' "$work/lintian.log"; then
        fail "lintian reports errors or warnings"
    fi
else
    echo "lintian not installed; package not linted"
fi
echo "install and package: ok"
