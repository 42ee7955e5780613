#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-qpa-plugins
  libespeak-ng-dev espeak-ng-data libopenal-dev libspeechd-dev libbrlapi-dev
  speech-dispatcher speech-dispatcher-espeak-ng
)
# Making and checking the Debian package.
package_tools=(dpkg-dev lintian desktop-file-utils appstream)
if [ "${1:-}" = "--package" ]; then
  packages+=("${package_tools[@]}")
fi
if [ "${1:-}" = "--tests" ]; then
  packages+=("${package_tools[@]}")
  packages+=(xvfb xauth clang-format pulseaudio
    dbus at-spi2-core python3 python3-pyatspi python3-xlib xdotool x11-apps imagemagick
    clang libclang-rt-14-dev libpulse-dev libxcb1-dev brltty
    orca pulseaudio-utils)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
