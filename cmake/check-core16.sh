#!/usr/bin/env bash
# Guards what a .COM program needs of the 16-bit core objects: no symbol that
# neither another core object, the platform primitives nor memcpy/memset/memmove
# provides; no start-up or unwind tables (.init_array, .ctors, .eh_frame), which
# a .COM has nothing to run or read them with; no stack frame over 1 KiB
# (the objects' -fstack-usage files). Prints code, data and bss per folder.
set -euo pipefail
header=$1; shift
readonly max_frame=1024
bad=0

allowed=$(grep -oE '\b[A-Z][A-Za-z0-9]*[[:space:]]*\(' "$header" | tr -d ' (' | sort -u)
defined=$(nm -C --defined-only "$@" | awk 'NF>=3 {$1="";$2=""; print substr($0,3)}' | sed 's/(.*//' | sort -u)
while IFS= read -r sym; do
  [ -n "$sym" ] || continue
  name=${sym%%(*}
  case "$name" in memcpy|memset|memmove) continue ;; esac
  grep -qxF -- "$name" <<<"$defined" && continue
  grep -qxF -- "$name" <<<"$allowed" && continue
  echo "16-bit core needs a symbol outside the platform interface: $sym" >&2
  bad=1
done < <(nm -C -u "$@" | awk '$1=="U" {$1=""; print substr($0,2)}' | sort -u)

# The folder of an object: CMake keeps the source's folder under the target's .dir.
folder_of() { local rel=${1#*.dir/}; echo "${rel%%/*}"; }

declare -A code data bss
largest=0 largest_name=
for obj in "$@"; do
  while read -r section; do
    case "$section" in
      .init_array*|.ctors*|.eh_frame*)
        echo "16-bit core object has a $section section: $obj" >&2
        bad=1 ;;
    esac
  done < <(objdump -h "$obj" | awk '$1 ~ /^[0-9]+$/ {print $2}')

  su=${obj%.o}.su
  if [ ! -f "$su" ]; then
    echo "16-bit core object has no stack-usage file: $su" >&2
    bad=1
  else
    while IFS=$'\t' read -r where bytes _; do
      [ -n "$bytes" ] || continue
      if [ "$bytes" -gt "$max_frame" ]; then
        echo "16-bit core stack frame of $bytes bytes (over $max_frame): $where" >&2
        bad=1
      fi
      if [ "$bytes" -gt "$largest" ]; then largest=$bytes largest_name=$where; fi
    done <"$su"
  fi

  dir=$(folder_of "$obj")
  read -r t d b < <(size "$obj" | awk 'NR==2 {print $1, $2, $3}')
  code[$dir]=$(( ${code[$dir]:-0} + t ))
  data[$dir]=$(( ${data[$dir]:-0} + d ))
  bss[$dir]=$(( ${bss[$dir]:-0} + b ))
done

printf '16-bit core sizes in bytes (code holds the read-only data):\n%-12s %7s %7s %7s\n' folder code data bss
total_t=0 total_d=0 total_b=0
for dir in $(printf '%s\n' "${!code[@]}" | sort); do
  printf '%-12s %7d %7d %7d\n' "$dir" "${code[$dir]}" "${data[$dir]}" "${bss[$dir]}"
  total_t=$((total_t + code[$dir])) total_d=$((total_d + data[$dir])) total_b=$((total_b + bss[$dir]))
done
printf '%-12s %7d %7d %7d\n' total "$total_t" "$total_d" "$total_b"
echo "16-bit core's largest stack frame: $largest bytes (${largest_name##*/})"
exit $bad
