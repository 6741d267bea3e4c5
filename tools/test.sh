#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEL_BUILD_DIR:-$root/build}"
"$root/tools/build.sh" "$build" -DZEL_BENCH=ON "$@"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
