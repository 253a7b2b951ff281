#!/usr/bin/env bash
# The DOS build against the simulated PC on one display adapter: every case
# of cases.txt runs through dosrun (all in one DOSBox start) and through
# docsim with the matching --display; the final screens, text and attributes,
# and the exported files must be identical. With a sixth argument EXE, each
# case's .COM is the .EXE of the same name, the large build of its document,
# and the cases of a program that has only a large build are left out (they
# run with the others).
set -euo pipefail
machine=$1 dosrun=$2 docsim=$3 programs=$4 cases=$5 large=${6:-}
work=$(mktemp -d /tmp/dos-screens.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dos" "$work/sim"

names=() progs=() keys=() params=()
while IFS='|' read -r name prog key param; do
  name=$(xargs <<<"$name")
  [ -n "$name" ] && [ "${name:0:1}" != "#" ] || continue
  prog=$(xargs <<<"$prog")
  if [ "$large" = EXE ]; then
    [ "${prog%.COM}" != "$prog" ] || continue
    prog=${prog%.COM}.EXE
  fi
  names+=("$name") progs+=("$prog")
  key=$(sed 's/^ *//; s/ *$//' <<<"$key")
  keys+=("$key") params+=("$(xargs <<<"$param")")
done <"$cases"

# One DOSBox start for all runs, each line naming its program.
batch=$work/batch
: >"$batch"
for i in "${!names[@]}"; do
  printf '%s\t%s\t%s\n' "${keys[$i]}" "${params[$i]}" "$programs/${progs[$i]}" >>"$batch"
done
failed=0
if ! "$dosrun" --machine "$machine" --attrs --dir "$work/dos" --batch "$batch" "$programs/${progs[0]}" \
    >"$work/all.dos" 2>"$work/dosrun.err"; then
  echo "FAIL ($machine): dosrun: $(cat "$work/dosrun.err")" >&2
  failed=1
fi
for i in "${!names[@]}"; do
  read -r -a words <<<"${params[$i]}" || true
  "$docsim" --display "$machine" --attrs --printer offline --dir "$work/sim" --keys "${keys[$i]}" \
    "$programs/${progs[$i]}" ${words[@]+"${words[@]}"} >"$work/sim.out" || true
  awk -v n="$((i + 1))" '/^=== /{on = ($2 == n); next} on' "$work/all.dos" >"$work/dos.out"
  if ! cmp -s "$work/sim.out" "$work/dos.out"; then
    echo "FAIL ($machine) ${names[$i]}: ${progs[$i]}, keys '${keys[$i]}', parameters '${params[$i]}':" \
         "DOSBox (+) differs from the simulated PC (-)" >&2
    diff "$work/sim.out" "$work/dos.out" | head -20 >&2 || true
    failed=1
  fi
done

# The exported files, byte for byte, and no file on one side only.
if ! diff -r "$work/sim" "$work/dos" >"$work/files.diff"; then
  echo "FAIL ($machine): the files the reader wrote differ:" >&2
  head -10 "$work/files.diff" >&2
  failed=1
fi
[ -n "$(ls "$work/sim")" ] || { echo "FAIL ($machine): no file was exported" >&2; failed=1; }
exit $failed
