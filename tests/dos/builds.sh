#!/usr/bin/env bash
# The shipped DOS builds are the base reader with only its document block
# replaced: the same size, and every byte outside the block the same.
set -euo pipefail
dir=$1
base=$dir/DOCREAD.COM
# The block starts 2 bytes before its marker: length byte 5 and "ZZZZZ".
marker=$(grep -obUaP '\x05ZZZZZ' "$base" | cut -d: -f1)
if [ -z "$marker" ] || [ "$(wc -l <<<"$marker")" != 1 ]; then
  echo "FAIL: DOCREAD.COM does not hold exactly one block marker" >&2
  exit 1
fi
first=$((marker - 2 + 1)) last=$((marker - 2 + 10011))  # cmp counts bytes from 1
failed=0
for build in GUIDE NOTES; do
  file=$dir/$build.COM
  if [ "$(stat -c %s "$file")" != "$(stat -c %s "$base")" ]; then
    echo "FAIL: $build.COM and DOCREAD.COM differ in size" >&2
    failed=1
    continue
  fi
  outside=$(cmp -l "$base" "$file" | awk -v a="$first" -v b="$last" '$1 < a || $1 > b' | head -3 || true)
  inside=$(cmp -l "$base" "$file" | wc -l || true)
  if [ -n "$outside" ] || [ "$inside" = 0 ]; then
    echo "FAIL: $build.COM differs from DOCREAD.COM outside the block (bytes: $outside) or not at all" >&2
    failed=1
  fi
done
exit $failed
