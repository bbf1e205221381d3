#!/usr/bin/env bash
# Installs what is missing, builds the program and the sample-folder builder
# into build/ (not the tests: ./test.sh builds those), creates the sample
# working folder when there is none and starts the program there.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tavrilo_install_packages
tavrilo_build_targets build tavrilo tavrilo-sample

sample="${TAVRILO_SAMPLE:-$PWD/sample}"
if [ ! -d "$sample" ]; then
  build/tools/tavrilo-sample "$sample"
fi
export ORVANTA_DRIVE_C="$sample/drive_c"
cd "$sample"
exec "$OLDPWD/build/src/app/tavrilo" "$@"
