#!/usr/bin/env bash
# Installs what is missing, builds into build/, creates the sample working
# folder when there is none and starts the program there.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
tavrilo_install_packages
tavrilo_build build

sample="${TAVRILO_SAMPLE:-$PWD/sample}"
if [ ! -d "$sample" ] && [ -x build/tools/tavrilo-sample ]; then
  build/tools/tavrilo-sample "$sample"
fi
mkdir -p "$sample"
export ORVANTA_DRIVE_C="$sample/drive_c"
cd "$sample"
exec "$OLDPWD/build/src/app/tavrilo"
