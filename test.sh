#!/usr/bin/env bash
# Installs what is missing, builds everything into build/ and runs the whole
# suite.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tavrilo_install_packages
tavrilo_build build "$@"
ctest --test-dir build --output-on-failure -j "$(tavrilo_jobs)"
