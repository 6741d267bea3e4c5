#!/usr/bin/env bash
# Sets up the machine, builds the app and runs it headless on the bundled sample content; the
# last frame is drawn off-screen into build/zelglobe.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh" "$root/build"
mkdir -p "$root/build/userdata"
exec "$root/build/bin/zelglobe" --frames "${ZEL_FRAMES:-600}" --data-dir "$root/build/userdata" \
  --settings "$root/data/settings.sample.json" --screenshot "$root/build/zelglobe.png" --size 1280x720
