#!/bin/sh
# Builds the C libraries of the page's module with emcc from Debian's source
# packages, into the prefix $2 (sources fetched into $1). A library already
# in the prefix is not built again.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$1/src
prefix=$2
mkdir -p "$prefix/lib" "$prefix/include"
work=$(dirname "$prefix")/lib-build
cmake_build() { # name source-dir cmake-args...
    name=$1 dir=$2
    shift 2
    [ -f "$prefix/lib/lib$name.a" ] && return
    emcmake cmake -S "$dir" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
        -C "$here/cmake/$name-checks.cmake" >"$work-$name.log"
    ninja -C "$work/$name" -j"$(nproc)" install >>"$work-$name.log"
}
mkdir -p "$work"
# zlib's CMake wants Windows files the Debian source leaves out: its C files
# are enough.
if [ ! -f "$prefix/lib/libz.a" ]; then
    zlib=$(ls -d "$src"/zlib-*/)
    [ -f "$zlib/zconf.h" ] || cp "$zlib/zconf.h.included" "$zlib/zconf.h"
    mkdir -p "$work/z"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
        inflate inftrees trees uncompr zutil; do
        echo "$zlib/$c.c"
    done | xargs -P "$(nproc)" -I{} sh -c 'emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$1" \
        -o "$2/$(basename "$1" .c).o"' - {} "$work/z"
    emar rcs "$prefix/lib/libz.a" "$work"/z/*.o
    cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"
fi
# A Debian patch reads XML_DTD as 0 or 1.
expat=$(ls -d "$src"/expat-*/)expat
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$expat/expat_config.h.cmake"
cmake_build expat "$expat" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=OFF
cmake_build zip "$(ls -d "$src"/libzip-*/)" -DSIZEOF_OFF_T=8 -DSIZEOF_SIZE_T=4 \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$prefix"
# libxlsxwriter: its C files and those of the minizip, tmpfileplus and md5
# it carries, as its own Makefile builds them.
if [ ! -f "$prefix/lib/libxlsxwriter.a" ]; then
    xlsx=$(ls -d "$src"/libxlsxwriter-*/)
    mkdir -p "$work/xlsxwriter"
    ls "$xlsx"/src/*.c "$xlsx"/third_party/minizip/ioapi.c "$xlsx"/third_party/minizip/zip.c \
        "$xlsx"/third_party/tmpfileplus/tmpfileplus.c "$xlsx"/third_party/md5/md5.c |
        xargs -P "$(nproc)" -I{} sh -c 'emcc -O2 -DNOCRYPT -DNOUNCRYPT -I"$1/include" \
            -I"$2/include" -c "$3" -o "$4/$(basename "$3" .c).o"' - "$xlsx" "$prefix" {} "$work/xlsxwriter"
    emar rcs "$prefix/lib/libxlsxwriter.a" "$work"/xlsxwriter/*.o
    cp -r "$xlsx"/include/xlsxwriter "$xlsx"/include/xlsxwriter.h "$prefix/include/"
fi
if [ ! -f "$prefix/lib/libcsv.a" ]; then
    csv=$(ls -d "$src"/libcsv-*/)
    emcc -O2 -c "$csv/libcsv.c" -o "$work/libcsv.o"
    emar rcs "$prefix/lib/libcsv.a" "$work/libcsv.o"
    cp "$csv/csv.h" "$prefix/include/"
fi
# utf8proc: one C file with its tables; linked statically, as its header wants
# to be told.
if [ ! -f "$prefix/lib/libutf8proc.a" ]; then
    utf8proc=$(ls -d "$src"/utf8proc-*/)
    emcc -O2 -DUTF8PROC_STATIC -c "$utf8proc/utf8proc.c" -o "$work/utf8proc.o"
    emar rcs "$prefix/lib/libutf8proc.a" "$work/utf8proc.o"
    cp "$utf8proc/utf8proc.h" "$prefix/include/"
fi
