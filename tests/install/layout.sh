#!/usr/bin/env bash
# The installed layout under PREFIX, the same for make install and the
# package: programs in bin/ (bin/docreader a link to the base reader),
# base readers in lib/docreader/, every ELF file stripped, a compressed
# manual page (or a link to one) for every program, the copyright and
# changelog beside the documents.
set -u
prefix=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
command -v file >/dev/null || { echo "FAIL: file is not installed (Debian package file)"; exit 1; }

for path in bin/docpack bin/docsim bin/docreader-guide bin/docreader-notes lib/docreader/docreader \
            lib/docreader/docreader-large lib/docreader/DOCREAD.COM lib/docreader/GUIDE.COM \
            lib/docreader/NOTES.COM lib/docreader/DOCREAD.EXE \
            share/doc/docreader/guide.txt share/doc/docreader/notes.txt share/doc/docreader/README.md \
            share/doc/docreader/copyright share/doc/docreader/changelog.gz share/lintian/overrides/docreader; do
  [[ -f $prefix/$path && ! -L $prefix/$path ]] || fail "not installed as a file: $path"
done
[[ $(readlink "$prefix/bin/docreader") == ../lib/docreader/docreader ]] ||
  fail "bin/docreader is not a link to ../lib/docreader/docreader: $(ls -l "$prefix/bin/docreader" 2>&1)"
[[ -z $(find "$prefix/share" -name '*.COM' -o -name '*.EXE' -o -path '*/share/docreader*') ]] ||
  fail "base readers left in share/"

for program in "$prefix"/bin/*; do
  name=$(basename "$program")
  [[ -x $program ]] || fail "$name is not executable"
  page=$prefix/share/man/man1/$name.1.gz
  if [[ ! -f $page ]]; then
    fail "no manual page for $name: ${page#"$prefix"/}"
  elif ! gzip -t "$page" 2>/dev/null; then
    fail "${page#"$prefix"/} is not compressed with gzip"
  fi
done
while IFS= read -r -d '' path; do
  kind=$(file -b "$path")
  [[ $kind != ELF* || ($kind == *stripped* && $kind != *"not stripped"*) ]] || fail "not stripped: ${path#"$prefix"/}: $kind"
done < <(find "$prefix" -type f -print0)
for com in "$prefix"/lib/docreader/*.COM "$prefix"/lib/docreader/*.EXE; do
  [[ ! -x $com ]] || fail "${com#"$prefix"/} is executable here: a DOS program is data on this machine"
done
exit $((failures > 0))
