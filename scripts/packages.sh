# Debian packages the project needs, sourced by run.sh and test.sh.
build_packages="cmake make g++ qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools libgl-dev fonts-noto-cjk"
