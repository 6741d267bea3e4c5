#!/usr/bin/env bash
# Sets up the machine, builds the app and runs it headless on the bundled sample content: the
# globe scene in the geography theme, turned and flown to Beijing by a scripted input, its last
# frame drawn off-screen into build/zelglobe.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/build.sh" default
mkdir -p "$root/build/userdata"
exec "$root/build/bin/zelglobe" --frames "${ZEL_FRAMES:-720}" --data-dir "$root/build/userdata" \
  --settings "$root/data/settings.sample.json" --screenshot "$root/build/zelglobe.png" --size 1280x720 \
  --theme geography --input "$root/tools/input-scripts/fly-to-beijing.json"
