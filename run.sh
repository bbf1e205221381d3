#!/usr/bin/env bash
# Installs what is missing, builds the program and the sample-folder builder
# into build/ (not the tests: ./test.sh builds those), creates the sample
# working folder when there is none and starts the program there.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

sample="${TAVRILO_SAMPLE:-$PWD/sample}"
opens="the program's main window"
if [ "${1:-}" = "--shared-window" ]; then
  opens="the shared window \"${2:-}\""
fi
if [ ! -x build/src/app/tavrilo ]; then
  cat <<EOM
Tavrilo: building the program and the sample-folder builder into build/.
A first build takes about two to five minutes on two cores (less with more
cores and once ccache holds it; see "Build time" in the README); the
compiler's lines follow. Then
$opens opens on the sample folder $sample.
EOM
else
  echo "Tavrilo: bringing build/ up to date, then $opens opens on $sample."
fi
tavrilo_install_packages
tavrilo_build_targets build tavrilo tavrilo-sample

if [ ! -d "$sample" ]; then
  build/tools/tavrilo-sample "$sample"
fi
echo "Tavrilo: starting in $sample (drive C is $sample/drive_c)."
export ORVANTA_DRIVE_C="$sample/drive_c"
cd "$sample"
exec "$OLDPWD/build/src/app/tavrilo" "$@"
