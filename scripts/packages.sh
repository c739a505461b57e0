# Debian packages the project needs, sourced by run.sh, test.sh and the scripts.
build_packages="cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools libgl-dev fonts-noto-cjk"
# Install and package checks: dpkg-shlibdeps, file, and the desktop validators.
test_packages="dpkg-dev file desktop-file-utils appstream"
# Screenshots of the running program.
screenshot_packages="xvfb xauth imagemagick fonts-noto-cjk"
