#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS (60 by
# default), starting from its seed corpus. New inputs go to build-fuzz/fuzz-corpus/<Target>/ (the
# seeds in the repository stay as they are), crashes to build-fuzz/fuzz-findings/<Target>/.
# --build-only builds them (and checks that every target was made) without running any: CI uses it,
# so that a target that no longer links fails at once.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#   tools/fuzz.sh --build-only
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_only=false
if [[ "${1:-}" == "--build-only" ]]; then
  build_only=true
  shift
fi
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"

"$root/tools/build.sh" fuzz

# Target name -> its seed folder.
declare -A seeds
for dir in "$root"/fuzz/corpus/*/; do
  seeds["$(basename "$dir")"]="$dir"
done
seeds[CsvReaderFuzz]="$root/sdk/fuzz/seeds/csv"
seeds[JsonValueFuzz]="$root/sdk/fuzz/seeds/json"
seeds[SaveFileFuzz]="$root/sdk/fuzz/seeds/save"
seeds[JsonSaveFuzz]="$root/sdk/fuzz/seeds/jsonsave"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=("${!seeds[@]}")
fi

# Leaks of the system's libraries, not ours (see the file).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=()
for target in $(printf '%s\n' "${targets[@]}" | sort); do
  exe="$build/bin/$target"
  if [[ ! -x "$exe" ]]; then
    echo "fuzz: no target $target" >&2
    failed+=("$target")
    continue
  fi
  if $build_only; then
    continue
  fi
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  echo "fuzz: $target for ${seconds}s"
  if ! "$exe" "$corpus" "${seeds[$target]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/" -print_final_stats=1 >"$build/fuzz-findings/$target.log" 2>&1; then
    echo "fuzz: $target FAILED (see $build/fuzz-findings/$target.log)" >&2
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
if $build_only; then
  echo "fuzz: all ${#targets[@]} targets built"
  exit 0
fi
echo "fuzz: all ${#targets[@]} targets ran clean for ${seconds}s each"
