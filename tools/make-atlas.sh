#!/usr/bin/env bash
# Writes the history atlas into data/HistoryAtlas/ (HistoryAtlas.sqlite and Borders/*_borders) from
# the historical basemaps and the reviewed tables of tools/atlas/:
#   tools/make-atlas.sh [BASEMAPS_GEOJSON_DIR [OUT_DIR [PICTURES_DIR]]]
# The basemaps default to ../shared/data/historical-basemaps/geojson beside the checkout (GPL-3.0,
# see data/README.md). With PICTURES_DIR it also draws each year's regions there, for review.
# The same input gives the same bytes; the test atlas_regenerates checks the committed files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source="${1:-$root/../shared/data/historical-basemaps/geojson}"
out="${2:-$root/data/HistoryAtlas}"
pictures="${3:-}"
build="${ZEL_BUILD_DIR:-$root/build}"
if [[ ! -d "$source" ]]; then
  echo "make-atlas: no basemaps at $source" >&2
  exit 1
fi
if [[ ! -f "$build/build.ninja" ]]; then
  "$root/tools/build.sh" "$build"
fi
cmake --build "$build" --target zel_make_atlas
args=(--source "$source" --names "$root/tools/atlas/atlas-names.tsv" --corrections "$root/tools/atlas/atlas-corrections.json"
      --years "$root/tools/atlas/atlas-years.json" --places "$root/data/MaroviHistoricalPlaceDataAsset.json" --out "$out")
if [[ -n "$pictures" ]]; then args+=(--pictures "$pictures"); fi
exec "$build/bin/zel_make_atlas" "${args[@]}"
