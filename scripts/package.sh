#!/usr/bin/env bash
# Builds the Debian package pavena_<version>_<architecture>.deb and checks it: lintian finds no
# error, and the menu entry and the software centre's description validate as installed.
#
#   bash scripts/package.sh [BUILD_FOLDER]
#
# The folder defaults to build-package, configured here for a release; the test command passes
# its own build so that the package is made from what it tested.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh --package
build=${1:-build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAVENA_BUILD_TESTS=OFF
fi
cmake --build "$build" --target pavena wavebankfile compressed_docs

# The changelog's newest entry is the release the project, the metainfo and the manual name.
version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
released=$(date -u -d "@$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)" +%F)
project=$(sed -n 's/^project(pavena .*VERSION \([0-9.]*\))$/\1/p' CMakeLists.txt)
project_date=$(sed -n 's/^set(PAVENA_RELEASE_DATE \([0-9-]*\))$/\1/p' CMakeLists.txt)
if [ "$version $released" != "$project $project_date" ]; then
  echo "packaging/changelog is at $version of $released, the project at $project of" \
    "$project_date: add a changelog entry" >&2
  exit 1
fi

rm -f "$build"/pavena_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/pavena_"${version}"_*.deb)
[ -f "$deb" ] || { echo "cpack made no $deb" >&2; exit 1; }

# The installed files are checked where the package puts them.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$unpacked"/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error "$deb"
echo "$deb"
