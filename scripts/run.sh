#!/usr/bin/env bash
# Installs what the program needs, builds it, and starts it in its run folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVENA_BUILD_TESTS=OFF
cmake --build build --target pavena wavebankfile
cd build/run
exec ./pavena
