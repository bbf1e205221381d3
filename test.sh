#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ (the benchmarks
# too, so they cannot rot; they are not run) and runs the whole suite, each
# test binary in a shuffled order whose seed it prints (repeat an order with
# GTEST_RANDOM_SEED=<seed>).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tavrilo_install_packages
# The benchmarks are part of the build: configure them on where they are off.
bench=()
grep -qs '^TAVRILO_BENCH:BOOL=ON' build/CMakeCache.txt || bench=(-DTAVRILO_BENCH=ON)
tavrilo_build build "${bench[@]}" "$@"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-0}" \
  ctest --test-dir build --output-on-failure -j "$(tavrilo_jobs)"
