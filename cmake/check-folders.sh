#!/usr/bin/env bash
# Fails when the folders under a source root include each other in a circle,
# or when a port (a folder under platform/) includes the core or the run time:
# a port includes only the platform's folders and host/. A folder is the
# directory of a file relative to the root (viewer, platform/sim); an edge runs
# from a file's folder to the folder of each header it includes by
# root-relative path. With --graph, prints the edges.
set -euo pipefail
root=$1
show=${2:-}

edges=$(cd "$root" && grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' \
          --include='*.h' --include='*.cpp' . |
        sed -E 's#^\./##; s#^([^:]*)/[^/:]*:.*"(.*)/[^/]*"$#\1 \2#' |
        awk '$1 != $2' | sort -u)

if [ "$show" = --graph ]; then
  awk '{to[$1] = to[$1] " " $2} END {for (f in to) print f " ->" to[f]}' <<<"$edges" | sort
fi
status=0
# tsort names the folders of a circle and fails.
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null); then
  echo "include circle between folders under $root:" >&2
  grep -v 'input contains a loop' <<<"$loops" | sed 's/^tsort: /  /' >&2
  status=1
fi
if reaching=$(awk '$1 ~ /^platform(\/|$)/ && $2 !~ /^(platform|host)(\/|$)/' <<<"$edges") && [ -n "$reaching" ]; then
  echo "a port includes the core or the run time under $root (a port includes only platform/ and host/):" >&2
  sed 's/^\([^ ]*\) \(.*\)$/  \1 -> \2/' <<<"$reaching" >&2
  status=1
fi
exit $status
