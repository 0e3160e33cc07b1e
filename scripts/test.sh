#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and runner scripts).
#   scripts/test.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
"$root/scripts/setup.sh" "$@"
ctest --test-dir "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --output-on-failure --timeout 300
