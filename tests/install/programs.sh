#!/usr/bin/env bash
# Every program answers --version with the project's version, the readers and
# docsim answer --help in 80 columns, and anything but a lone --help or --version
# still goes to the reader itself (which here, its output a pipe, writes its
# document as text).
set -u
docpack=$1 docsim=$2 reader=$3 guide=$4 version=$5
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in "$docpack" "$docsim" "$reader" "$guide"; do
  name=$(basename "$program")
  line=$("$program" --version) || fail "$name --version exits $?"
  [[ $line =~ ^$name\ ${version//./\\.}( \(git [^\)]+\))?$ ]] || fail "$name --version says: $line"
done

for program in "$reader" "$guide" "$docsim"; do
  name=$(basename "$program")
  help=$("$program" --help </dev/null) || fail "$name --help exits $?"
  [[ $name == docsim || $help == "usage: $name [SCHEME]"* ]] || fail "$name --help starts: ${help%%$'\n'*}"
  while IFS= read -r row; do
    (( ${#row} <= 80 )) || fail "$name --help line over 80 columns: $row"
  done <<<"$help"
done

# Two parameters, another case, a near miss: the front end leaves them alone.
for params in "--help 5" "--version --help" "--HELP" "-h" "--help="; do
  # shellcheck disable=SC2086
  out=$("$guide" $params </dev/null 2>&1)
  status=$?
  [[ $status == 0 && $out != usage* && $out == *"This guide is itself a docreader document"* ]] ||
    fail "'$params' was answered ($status): ${out:0:200}"
done

# Output lost on a full disk is a failure with one line saying why, never a
# success: help, a check's summary, docsim's screens.
source=$(mktemp)
printf 'plain text\n' >"$source"
full_disk() {
  local err status
  err=$("$@" 2>&1 >/dev/full)
  status=$?
  [[ $status != 0 && $err == *"No space left on device" && $err != *$'\n'* ]] ||
    fail "$(basename "$1") ${*:2} >/dev/full exits $status: $err"
}
full_disk "$docpack" --help
full_disk "$docpack" check "$source"
full_disk "$docsim" --help
full_disk "$docsim" "$guide"
rm -f "$source"
# Printed bytes that do not reach the --lpt1 file fail the run the same way.
err=$("$docsim" --lpt1 /dev/full --keys 'P P S Y Enter' "$guide" 2>&1 >/dev/null)
status=$?
[[ $status == 2 && $err == "docsim: cannot write --lpt1 /dev/full: No space left on device" ]] ||
  fail "docsim --lpt1 /dev/full exits $status: $err"

[[ $failures == 0 ]] && echo "all programs answer"
exit $((failures > 0))
