#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   tools/test.sh [PRESET] [extra cmake arguments...]
# the same as cmake --preset PRESET && cmake --build --preset PRESET && ctest --preset PRESET
# (PRESET default or sanitize; default by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
shift || true
"$root/tools/build.sh" "$preset" "$@"
cd "$root"
ctest --preset "$preset" --parallel "$(nproc)"
