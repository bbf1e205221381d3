#!/usr/bin/env bash
# Installs from Debian's packages whatever the build and the tests need and
# is not there yet. Sourced by run.sh and test.sh.
set -euo pipefail

TAVRILO_PACKAGES=(
  cmake g++ make ninja-build ccache pkg-config
  qt6-base-dev libgl1-mesa-dev fonts-liberation fonts-dejavu-core
  libsqlite3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb
)

tavrilo_install_packages() {
  local missing=()
  local p
  for p in "${TAVRILO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# The number of build and test jobs: TAVRILO_JOBS, else the machine's cores.
tavrilo_jobs() {
  echo "${TAVRILO_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# tavrilo_configure <build-dir> [cmake options...]
# Configures only when the folder has never been configured or options are
# given: a later build reruns CMake by itself when a CMakeLists.txt changed.
tavrilo_configure() {
  local dir="$1"; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    # Ninja starts a target's compiles while the libraries it links are still
    # building, where make waits for them; a folder keeps the generator it
    # was first configured with.
    cmake -S . -B "$dir" -G Ninja "$@"
  elif [ $# -gt 0 ]; then
    cmake -S . -B "$dir" "$@"
  fi
}

# tavrilo_build <build-dir> [cmake options...]    builds every target
tavrilo_build() {
  local dir="$1"; shift
  tavrilo_configure "$dir" "$@"
  cmake --build "$dir" -j "$(tavrilo_jobs)"
}

# tavrilo_build_targets <build-dir> <target>...    builds only the targets named
tavrilo_build_targets() {
  local dir="$1"; shift
  tavrilo_configure "$dir"
  cmake --build "$dir" -j "$(tavrilo_jobs)" --target "$@"
}
