#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for FUZZ_SECONDS (30 by
# default) from its seeds; a crash, a leak or a hang fails the run and leaves the input in
# build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-30}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPAVENA_FUZZ=ON -DPAVENA_BUILD_TESTS=OFF > /dev/null
targets=(fuzz_wavebank fuzz_brailletable fuzz_echotable fuzz_settings fuzz_memoryimage fuzz_numbers
  fuzz_basic)
cmake --build build-fuzz --target "${targets[@]}"

# Each target's seeds: the shipped data and the test fixtures of its format.
declare -A seeds=(
  [fuzz_wavebank]="tests/fuzz/seeds/wavebank"
  [fuzz_brailletable]="data/czech.ebt tests/data/braille"
  [fuzz_echotable]="data/czech.eky data/english.eky data/slovak.eky tests/data/echo"
  [fuzz_settings]="tests/fuzz/seeds/settings"
  [fuzz_memoryimage]="tests/fuzz/seeds/memoryimage"
  [fuzz_numbers]="tests/fuzz/seeds/numbers"
  [fuzz_basic]="data/drill.bas tests/fuzz/seeds/basic"
)
declare -A dictionaries=(
  [fuzz_wavebank]="tests/fuzz/wavebank.dict"
  [fuzz_settings]="tests/fuzz/settings.dict"
  [fuzz_basic]="tests/fuzz/basic.dict"
)

# The targets work in folders of their own, so every path they are given is absolute.
root="$PWD"
mkdir -p build-fuzz/findings
passed=0
failed=0
for target in "${targets[@]}"; do
  corpus="$root/build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  for seed in ${seeds[$target]}; do
    if [ -d "$seed" ]; then cp "$seed"/* "$corpus"/; else cp "$seed" "$corpus"/; fi
  done
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$root/build-fuzz/findings/$target-")
  [ -n "${dictionaries[$target]:-}" ] && options+=(-dict="$root/${dictionaries[$target]}")
  echo "fuzzing $target for $seconds s"
  if build-fuzz/tests/fuzz/"$target" "${options[@]}" "$corpus" > "build-fuzz/$target.log" 2>&1; then
    grep -E "stat::number_of_executed_units|stat::average_exec_per_sec" "build-fuzz/$target.log" || true
    passed=$((passed + 1))
  else
    tail -30 "build-fuzz/$target.log"
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
