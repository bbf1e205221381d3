#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ (the benchmarks
# too, so they cannot rot; they are not run) and runs the whole suite, each
# test binary in a shuffled order whose seed it prints (repeat an order with
# GTEST_RANDOM_SEED=<seed>).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tavrilo_install_packages
tavrilo_build build -DTAVRILO_BENCH=ON "$@"
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-0}" \
  ctest --test-dir build --output-on-failure -j "$(tavrilo_jobs)"
