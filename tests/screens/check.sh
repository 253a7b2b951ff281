#!/usr/bin/env bash
# Runs every case of cases.txt through docsim and compares the whole output,
# text and attributes, with the screen recorded for it.
# usage: check.sh DOCSIM DOCPACK
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
docsim=$1 docpack=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for doc in "$here"/docs/*.txt; do
  "$docpack" build "$doc" -o "$scratch/$(basename "$doc" .txt).blk" >/dev/null
done
failed=0 count=0
while IFS='|' read -r name doc display keys params; do
  count=$((count + 1))
  # shellcheck disable=SC2086
  "$docsim" --display "$display" --attrs --keys "$keys" "$scratch/$doc.blk" $params >"$scratch/out" || true
  if ! cmp -s "$scratch/out" "$here/expected/$name.txt"; then
    echo "screen changed: $name ($doc on $display, keys: $keys)"
    diff "$here/expected/$name.txt" "$scratch/out" | head -8
    failed=$((failed + 1))
  fi
done < <(grep -v '^#' "$here/cases.txt")
echo "$((count - failed)) of $count recorded screens unchanged"
[ "$failed" -eq 0 ]
