#!/usr/bin/env bash
# make install into a scratch root with PREFIX=/usr: the package's layout
# (layout.sh), docpack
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
bash "$source/tests/install/layout.sh" "$root/usr" || fail "the installed layout"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
printf '#Installed\nThe text of an installed reader.\n' >doc.txt
"$root/usr/bin/docpack" patch doc.txt -o r || fail "installed docpack patch without a reader"
[[ -x r ]] || fail "the patched reader is not executable"
screen=$("$root/usr/bin/docsim" r)
[[ $screen == *"Installed"* && $screen == *"The text of an installed reader."* ]] ||
  fail "docsim shows: $screen"
# A text the classic block cannot hold goes into the installed large reader.
awk 'BEGIN { print "#Large"; for (i = 1; i <= 1500; ++i) print "line " i " of a document of real size" }' >big.txt
"$root/usr/bin/docpack" patch big.txt -o big 2>"$scratch/big.err" || fail "installed docpack patch of a large text"
grep -q 'a large block' "$scratch/big.err" || fail "docpack did not say it chose the large block: $(cat "$scratch/big.err")"
screen=$("$root/usr/bin/docsim" --keys End big)
[[ $screen == *"line 1500 of a document of real size"* ]] || fail "the large reader's last page: $screen"
# The old form names the reader; the shipped readers carry the base's code.
"$root/usr/bin/docpack" patch "$root/usr/bin/docreader-guide" doc.txt -o r2 || fail "docpack patch READER"
cmp -s r r2 || fail "patching the guide and the base reader gave different readers"

env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -s -C "$source" uninstall BUILD="$build" MANIFEST="$scratch/installed.txt" >/dev/null ||
  fail "make uninstall"
left=$(find "$root" ! -type d)
[[ -z $left ]] || fail "left after uninstall: $left"
echo "installed, used and uninstalled"
