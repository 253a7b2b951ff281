#!/usr/bin/env bash
# The manual pages are lint-clean for mandoc and groff, man -l shows them
# without a warning, they carry the project's version, and every option the
# tools' --help names is in its page.
set -u
man_dir=$1 docpack=$2 docsim=$3 version=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for page in "$man_dir"/docpack.1 "$man_dir"/docsim.1 "$man_dir"/docreader.1; do
  name=$(basename "$page")
  out=$(mandoc -T lint "$page" 2>&1) || true
  [[ -z $out ]] || fail "mandoc -T lint $name: $out"
  out=$(groff -ww -z -man "$page" 2>&1)
  [[ -z $out ]] || fail "groff -ww $name: $out"
  out=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  [[ -z $out ]] || fail "man -l $name: $out"
  grep -q "^\.TH .* \"docreader $version\"" "$page" || fail "$name does not say version $version in .TH"
done

for tool in "$docpack" "$docsim"; do
  name=$(basename "$tool")
  page=$(sed 's/\\-/-/g' "$man_dir/$name.1")
  for option in $("$tool" --help | grep -oE -- '(^|[ [(])--?[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*' | sort -u); do
    [[ $page == *"$option"* ]] || fail "$name --help names $option, its manual page does not"
  done
done

[[ $failures == 0 ]] && echo "manual pages clean and complete"
exit $((failures > 0))
