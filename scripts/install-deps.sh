#!/usr/bin/env bash
# Installs the Debian 12 or 13 packages the program needs, and with an option what else a step needs:
#
#   bash scripts/install-deps.sh [--check | --package | --tests]
#
# Without an option: what building and running the program takes, and nothing more (a configure
# that misses one of them names its package). --check adds the private X server scripts/run.sh
# --check starts the program on; --package the tools that make and check the Debian package;
# --tests everything the test command uses.
set -euo pipefail

# Building the program.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libespeak-ng-dev libopenal-dev libspeechd-dev libbrlapi-dev libpulse-dev
)
# Running it: Qt's windowing plug-ins, eSpeak NG's voices and the system's speech service.
packages+=(qt6-qpa-plugins espeak-ng-data speech-dispatcher speech-dispatcher-espeak-ng)

check_tools=(xvfb xdotool)
package_tools=(dpkg-dev lintian desktop-file-utils appstream)
case "${1:-}" in
  "") ;;
  --check) packages+=("${check_tools[@]}") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --tests)
    packages+=("${check_tools[@]}" "${package_tools[@]}")
    packages+=(xauth clang-format pulseaudio
      dbus at-spi2-core python3 python3-pyatspi python3-xlib x11-apps imagemagick
      clang libclang-rt-dev libxcb1-dev brltty
      orca pulseaudio-utils debootstrap)
    ;;
  *)
    echo "usage: install-deps.sh [--check | --package | --tests]" >&2
    exit 2
    ;;
esac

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
