#!/usr/bin/env bash
# Fails when the 16-bit core objects need a symbol that neither another core
# object, the platform interface nor memcpy/memset/memmove provides.
set -euo pipefail
header=$1; shift
allowed=$(grep -oE '\b[A-Z][A-Za-z0-9]*[[:space:]]*\(' "$header" | tr -d ' (' | sort -u)
defined=$(nm -C --defined-only "$@" | awk 'NF>=3 {$1="";$2=""; print substr($0,3)}' | sed 's/(.*//' | sort -u)
bad=0
while IFS= read -r sym; do
  [ -n "$sym" ] || continue
  name=${sym%%(*}
  case "$name" in memcpy|memset|memmove) continue ;; esac
  grep -qxF -- "$name" <<<"$defined" && continue
  grep -qxF -- "$name" <<<"$allowed" && continue
  echo "16-bit core needs a symbol outside the platform interface: $sym" >&2
  bad=1
done < <(nm -C -u "$@" | awk '$1=="U" {$1=""; print substr($0,2)}' | sort -u)
exit $bad
