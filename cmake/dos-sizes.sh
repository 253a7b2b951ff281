#!/usr/bin/env bash
# Prints what a linked .COM spends per source folder (code, data, bss) and
# the size of the image. The linker map gives each input section's size; the
# section is traced to its source folder by its name (-ffunction-sections and
# -fdata-sections name it after its function or variable) in the objects,
# which also holds after link-time optimisation has merged them.
#   dos-sizes.sh MAP IMAGE BUILD_DIR OBJECT...
set -euo pipefail
map=$1 image=$2 build=$3
shift 3
sections=$(mktemp)
trap 'rm -f "$sections"' EXIT
for obj in "$@"; do
  objdump -h "$obj" | awk -v obj="$obj" '$1 ~ /^[0-9]+$/ && $2 ~ /^\.(text|rodata|data|bss)\./ {print $2, obj}'
done >"$sections"

awk -v build="$build/" '
function hex(text,   i, v) {
    v = 0
    text = tolower(substr(text, 3))
    for (i = 1; i <= length(text); ++i) v = v * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
    return v
}
# The source folder of an object: BUILD/<dir>/CMakeFiles/<target>.dir/<rel>.o,
# where <rel> starts with "__/" steps when the source lies outside <dir>.
function folder(obj,   at, rel, dir, n, parts) {
    at = index(obj, "/CMakeFiles/")
    if (at == 0) return "(other)"
    dir = substr(obj, 1, at - 1)
    rel = substr(obj, at + 12)
    sub(/^[^\/]*\.dir\//, "", rel)
    while (sub(/^__\//, "", rel)) sub(/\/[^\/]*$/, "", dir)
    n = split(rel, parts, "/")
    if (n > 1) { sub(/\/[^\/]*$/, "", rel); dir = dir "/" rel }
    if (index(dir "/", build) == 1) dir = substr(dir "/", length(build) + 1)
    sub(/\/$/, "", dir)
    sub(/^src\//, "", dir)
    return dir
}
# A section made by link-time optimisation carries its origin with a suffix.
function origin(name,   base) {
    if (name in home) return home[name]
    base = name
    while (sub(/\.(lto_priv|part|isra|constprop|cold|str1)\.[0-9]+$/, "", base))
        if (base in home) return home[base]
    return "(merged)"
}
FNR == NR { if (!($1 in home)) home[$1] = folder($2); next }
/^ \.(startup|text|rodata|data|bss|init_array)/ {
    name = $1; line = $0
    if (NF == 1) { getline; line = name " " $0 }
    n = split(line, f, " ")
    if (n < 4 || f[2] !~ /^0x/) next
    size = hex(f[3])
    if (size == 0) next
    kind = name ~ /^\.(text|startup)/ ? "code" : name ~ /^\.bss/ ? "bss" : "data"
    where = f[4] ~ /ltrans/ ? origin(name) : folder(f[4])
    total[where, kind] += size
    seen[where] = 1
    sum[kind] += size
}
END {
    printf "  %-16s %7s %7s %7s\n", "folder", "code", "data", "bss"
    for (w in seen) printf "  %-16s %7d %7d %7d\n", w, total[w, "code"], total[w, "data"], total[w, "bss"] | "sort"
    close("sort")
    printf "  %-16s %7d %7d %7d\n", "total", sum["code"], sum["data"], sum["bss"]
    print "  Code inlined across files by link-time optimisation counts in its caller'"'"'s folder;"
    print "  (merged): string constants shared between files."
}' "$sections" "$map"
echo "  $(basename "$image"): $(stat -c %s "$image") bytes"
