#!/usr/bin/env bash
# The shipped DOS builds are their base reader with only its document block
# replaced: the same size, and every byte outside the block the same. The
# .COM builds carry a classic block, the .EXE builds a large one.
set -euo pipefail
dir=$1
failed=0
# base marker-pattern block-bytes builds...
check() {
  local base=$dir/$1 pattern=$2 size=$3
  shift 3
  # The block starts 2 bytes before its marker.
  local marker
  marker=$(grep -obUaP "$pattern" "$base" | cut -d: -f1)
  if [ -z "$marker" ] || [ "$(wc -l <<<"$marker")" != 1 ]; then
    echo "FAIL: $(basename "$base") does not hold exactly one block marker" >&2
    failed=1
    return
  fi
  local first=$((marker - 2 + 1)) last=$((marker - 2 + size))  # cmp counts bytes from 1
  for build in "$@"; do
    local file=$dir/$build
    if [ "$(stat -c %s "$file")" != "$(stat -c %s "$base")" ]; then
      echo "FAIL: $build and $(basename "$base") differ in size" >&2
      failed=1
      continue
    fi
    local outside inside
    outside=$(cmp -l "$base" "$file" | awk -v a="$first" -v b="$last" '$1 < a || $1 > b' | head -3 || true)
    inside=$(cmp -l "$base" "$file" | wc -l || true)
    if [ -n "$outside" ] || [ "$inside" = 0 ]; then
      echo "FAIL: $build differs from $(basename "$base") outside the block (bytes: $outside) or not at all" >&2
      failed=1
    fi
  done
}
check DOCREAD.COM '\x05ZZZZZ' 10011 GUIDE.COM NOTES.COM
check DOCREAD.EXE '\x07ZZZZZZZ' 64016 GUIDE.EXE NOTES.EXE README.EXE
exit $failed
