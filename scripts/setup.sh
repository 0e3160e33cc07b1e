#!/usr/bin/env bash
# Installs what the build needs (Debian packages), configures and builds. Safe to run again: it
# installs only what is missing and rebuilds only what changed.
#   scripts/setup.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
shift || true

packages=(cmake g++ pkg-config ninja-build libglm-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
          libfmt-dev libgtest-dev libbenchmark-dev jq libsdl2-dev libimgui-dev libstb-dev xvfb xauth clang-tidy)
# The window's sound: the tools that make its clips during the build.
packages+=(espeak-ng sox)
# The fuzz build (scripts/fuzz.sh): clang and its libFuzzer and sanitizer runtimes.
packages+=(clang-14 libclang-rt-14-dev)
# Text: FreeType faces, HarfBuzz shaping, FriBidi ordering, and the Noto fonts they draw with.
packages+=(libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-noto-core)
# The window's GL: function loading through libepoxy, and Mesa's drivers (its software rasteriser
# where there is no GPU) behind GLX and EGL.
packages+=(libepoxy-dev libgl1-mesa-dri libglx-mesa0 libegl-mesa0)
# A compiler cache: a build of files built before, here or in another clone, takes them from it.
packages+=(ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
elif [ $# -gt 0 ]; then
  cmake "$build_dir" "$@"
fi
cmake --build "$build_dir" -j "$jobs"
