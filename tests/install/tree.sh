#!/usr/bin/env bash
# make install into a scratch root with PREFIX=/usr: the layout, docpack
# patching with the installed base reader from another folder, the result
# read by the installed docsim, and make uninstall taking it all away again.
set -eu
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
fail() { echo "FAIL: $*"; exit 1; }

# The wrapper's own install and uninstall, without its build step.
env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$source" install-only BUILD="$build" DESTDIR="$root" PREFIX=/usr \
  MANIFEST="$scratch/installed.txt" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; fail "make install"; }
for file in bin/docpack bin/docsim bin/docreader bin/docreader-guide bin/docreader-notes \
            share/docreader/docreader share/doc/docreader/guide.txt share/doc/docreader/notes.txt \
            share/man/man1/docpack.1 share/man/man1/docsim.1 share/man/man1/docreader.1; do
  [[ -f $root/usr/$file ]] || fail "not installed: $file"
done
[[ -x $root/usr/bin/docreader-guide ]] || fail "docreader-guide is not executable"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
printf '#Installed\nThe text of an installed reader.\n' >doc.txt
"$root/usr/bin/docpack" patch doc.txt -o r || fail "installed docpack patch without a reader"
[[ -x r ]] || fail "the patched reader is not executable"
screen=$("$root/usr/bin/docsim" r)
[[ $screen == *"Installed"* && $screen == *"The text of an installed reader."* ]] ||
  fail "docsim shows: $screen"
# The old form names the reader; the shipped readers carry the base's code.
"$root/usr/bin/docpack" patch "$root/usr/bin/docreader-guide" doc.txt -o r2 || fail "docpack patch READER"
cmp -s r r2 || fail "patching the guide and the base reader gave different readers"

env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$source" uninstall BUILD="$build" MANIFEST="$scratch/installed.txt" >/dev/null ||
  fail "make uninstall"
left=$(find "$root" -type f)
[[ -z $left ]] || fail "left after uninstall: $left"
echo "installed, used and uninstalled"
