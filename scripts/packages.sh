# Debian packages the project needs, sourced by run.sh, test.sh and the scripts.
build_packages="cmake make g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools libgl-dev libcsv-dev nlohmann-json3-dev libzip-dev libexpat1-dev libxlsxwriter-dev libutf8proc-dev doctest-dev fonts-noto-cjk fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n"
# Install and package checks: dpkg-shlibdeps, file, the desktop validators,
# lintian, bash-completion and unzip (with which it lists a workbook's sheets);
# clang's libFuzzer and sanitizer runtime for scripts/fuzz.sh.
test_packages="poppler-utils python3-openpyxl locales dpkg-dev file desktop-file-utils appstream lintian bash-completion unzip clang-14 libclang-rt-14-dev"
# Screenshots of the running program.
screenshot_packages="xvfb xauth imagemagick fonts-noto-cjk"
