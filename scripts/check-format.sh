#!/usr/bin/env bash
# Fails when a C++ source or header of the repository differs from what
# clang-format makes of it under .clang-format; lists the files that differ.
# Installs clang-format from Debian's packages when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-format
fi

mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
# One clang-format per batch of files; each line it complains with starts with
# the file's name.
report=$(printf '%s\0' "${sources[@]}" | xargs -0 -n 100 clang-format --dry-run --Werror 2>&1 || true)
mapfile -t bad < <(printf '%s\n' "$report" | grep -E '^[^ :]+:[0-9]+:[0-9]+: (error|warning):' \
  | cut -d: -f1 | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "Not formatted by .clang-format (run: clang-format -i <file>):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Formatting: ${#sources[@]} files as .clang-format wants."
