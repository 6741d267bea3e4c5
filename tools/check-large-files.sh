#!/usr/bin/env bash
# Fails when a tracked file is larger than 5 MB and tools/large-files-allowed.txt does not name it:
# generated content belongs in the build folder, never in the repository.
#   tools/check-large-files.sh [LIMIT_BYTES]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
limit="${1:-5000000}"
cd "$root"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "check-large-files: not a git checkout; nothing to check"
  exit 77
fi
allowed=()
while read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  allowed+=("$line")
done < tools/large-files-allowed.txt
too_large=()
# Files in the index (staged ones included); those deleted from the work tree are skipped.
while read -r size file; do
  (( size > limit )) || continue
  ok=0
  for a in "${allowed[@]+"${allowed[@]}"}"; do [[ "$a" == "$file" ]] && ok=1; done
  (( ok )) || too_large+=("$file ($size bytes)")
done < <(git ls-files -z | xargs -0 stat -c '%s %n' -- 2>/dev/null || true)
if (( ${#too_large[@]} )); then
  echo "check-large-files: tracked files above $limit bytes (generated content goes into the build folder; name a real exception in tools/large-files-allowed.txt):"
  printf '  %s\n' "${too_large[@]}"
  exit 1
fi
echo "check-large-files: no tracked file above $limit bytes"
