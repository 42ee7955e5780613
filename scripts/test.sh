#!/usr/bin/env bash
# Installs what the tests need, builds everything, runs every test, makes and checks the Debian
# package from that build, runs the README's first command on fresh Debian 12 and 13, then
# builds and runs the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then fuzzes every reader of outside data for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { echo "== $(date +%T) $*"; }

bash scripts/install-deps.sh --tests

# The checked-in style and the layers of src/ are part of the build.
find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror
python3 scripts/layers.py

# Warnings fail the build in CI only, so that a newer compiler cannot stop a user's build.
werror=OFF
[ -n "${CI:-}" ] && werror=ON

phase build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVENA_WERROR="$werror" \
  -DPAVENA_BUILD_TESTS=ON
cmake --build build
phase tests
ctest --test-dir build --output-on-failure
phase package
bash scripts/package.sh build
phase "the first command on a fresh Debian 12 and a fresh Debian 13"
# Side by side: each waits mostly for its downloads.
declare -A fresh
for release in bookworm trixie; do
  bash scripts/fresh-debian.sh "$release" build/fresh-debian bash scripts/run.sh --check \
    >"build/fresh-$release.log" 2>&1 &
  fresh[$release]=$!
done
for release in bookworm trixie; do
  if wait "${fresh[$release]}"; then
    tail -n 1 "build/fresh-$release.log"
  else
    tail -n 40 "build/fresh-$release.log"
    echo "the first command failed on a fresh $release" >&2
    exit 1
  fi
done
phase sanitizers

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPAVENA_WERROR="$werror" \
  -DPAVENA_SANITIZE=ON
cmake --build build-sanitize --target unit_tests
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -L unit

phase fuzzing
bash scripts/fuzz.sh
phase done
