#!/usr/bin/env bash
# Starts the stand-in web service for local runs: tools/standin-service.sh [--port N] [--state DIR]
# It prints the address it listens on (http://127.0.0.1:PORT); point zelglobe at it with the
# setting "server" (or ZEL_SERVER). The state defaults to build/standin-state; other arguments
# (--settings FILE, --catalogue FILE, --quiet) go to the service as they are. Builds the service
# first when the build folder (ZEL_BUILD_DIR, build/ by default) lacks it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEL_BUILD_DIR:-$root/build}"
service="$build/bin/zel_standin_service"
if [[ ! -x "$service" ]]; then
  if [[ -f "$build/build.ninja" ]]; then
    cmake --build "$build" --target zel_standin_service >&2
  else
    "$root/tools/build.sh" "$build" >&2
  fi
fi
state=(--state "$build/standin-state")
for arg in "$@"; do
  [[ "$arg" == "--state" ]] && state=()
done
exec "$service" --settings "$root/data/settings.sample.json" "${state[@]}" "$@"
