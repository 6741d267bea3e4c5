#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset of CMakePresets.json:
#   tools/build.sh [PRESET] [extra cmake arguments...]
# PRESET is default (build/), sanitize (build-sanitize/), bench (build-bench/) or fuzz (build-fuzz/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/setup.sh"
preset="${1:-default}"
shift || true
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
