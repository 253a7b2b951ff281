#!/usr/bin/env bash
# make package: the .deb passes lintian (errors and warnings; the overrides it
# carries say why), holds stripped readers that need nothing but libc, a
# manual page for every program, a changelog of its version, declares what
# docpack and docsim link, and its docpack patches with its own base reader a
# reader that its docsim reads.
set -eu
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file lintian:lintian; do
  command -v "${tool%%:*}" >/dev/null || fail "${tool%%:*} is not installed (Debian package ${tool#*:})"
done

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "cpack made: ${debs[*]}"
deb=${debs[0]}
findings=$(lintian --fail-on error,warning "$deb" 2>&1) ||
  fail "lintian: $(grep -v 'running with root privileges' <<<"$findings")"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* ]] || fail "Depends: $depends"
[[ $depends != *ncurses* && $depends != *tinfo* ]] || fail "the readers should carry ncursesw: $depends"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for reader in "$root"/usr/bin/docreader "$root"/usr/bin/docreader-guide "$root"/usr/lib/docreader/docreader \
              "$root"/usr/lib/docreader/docreader-large; do
  libraries=$(ldd "$reader" | awk '{print $1}' | grep -vE '^(linux-vdso|libc|libm|/lib64/ld-linux|ld-linux)' || true)
  [[ -z $libraries ]] || fail "$(basename "$reader") links $libraries"
done
bash "$source/tests/install/layout.sh" "$root/usr" || fail "the package's layout"

version=$(dpkg-deb -f "$deb" Version)
newest=$(gzip -dc "$root/usr/share/doc/docreader/changelog.gz" | head -1)
[[ $newest == "docreader ($version) "* ]] || fail "the changelog's newest entry is not $version: $newest"

cd "$scratch"
printf 'fPackaged\nRead from a reader made by the packaged docpack.\n' >doc.txt
"$root/usr/bin/docpack" patch doc.txt -o r || fail "packaged docpack patch"
screen=$("$root/usr/bin/docsim" r)
[[ $screen == *"Packaged"* && $screen == *"Read from a reader made by the packaged docpack."* ]] ||
  fail "docsim shows: $screen"
echo "package $(basename "$deb"): Depends: $depends"
