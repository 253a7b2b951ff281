#!/usr/bin/env bash
# dosrun's own rules, checked in DOSBox on the smoke program: when keys are
# typed, typed-ahead keys, extended keys, Ctrl-Break, parameters, exit codes,
# a program that leaves a vector hooked, and the refusal of bad input. One
# DOSBox start for the table.
set -euo pipefail
dosrun=$1 smoke=$2
work=$(mktemp -d /tmp/dosrun-test.XXXXXX)
trap 'rm -rf "$work"' EXIT

# keys <tab> parameters | the key rows from row 2, "/" between | last line
cases=(
  $'a +b Down Esc\t|0061/0062+/5000/001B|exit 3'
  $'+a F1\t|0061+/3B00|waiting'
  $'a Ctrl-Break\t|0061|exit 9'
  $'a +Ctrl-Break b\t|0061|exit 9'
  $'\tc|-|exit 7'
  $'t\t|0074|waiting'
)
batch=$work/batch
: >"$batch"
for c in "${cases[@]}"; do printf '%s\n' "${c%%|*}" >>"$batch"; done
"$dosrun" --batch "$batch" "$smoke" >"$work/out"

failed=0
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  IFS='|' read -r run rows last <<<"$c"
  screen=$(awk -v n="$n" '/^=== /{on = ($2 == n); next} on' "$work/out")
  got_rows=$(sed -n '3,24p' <<<"$screen" | awk '{print $1}' | grep -v '^$' | paste -sd/ || true)
  [ -n "$got_rows" ] || got_rows=-
  got_last=$(tail -n 1 <<<"$screen")
  if [ "$got_rows" != "$rows" ] || [ "$got_last" != "$last" ]; then
    echo "FAIL run $n (${run//$'\t'/ | }): rows $got_rows, expected $rows; end $got_last, expected $last" >&2
    failed=1
  fi
done
# The delay's tick-count fallback waits until the BIOS count at 40:6C has
# gone on by the ticks of 500 ms (10), and hardly longer.
ticks=$(awk '/^=== 6/{on=1; next} /^=== /{on=0} on' "$work/out" | sed -n 3p | awk '{print $2}')
if [ -z "$ticks" ] || [ $((16#$ticks)) -lt 10 ] || [ $((16#$ticks)) -gt 12 ]; then
  echo "FAIL: the tick-count wait for 500 ms saw ${ticks:-no} ticks (hex), not 10 to 12" >&2
  failed=1
fi
if ! grep -q '^break' <<<"$(awk '/^=== 3/{on=1; next} /^=== /{on=0} on' "$work/out")"; then
  echo "FAIL: Ctrl-Break did not reach the program's break handler" >&2
  failed=1
fi

# Bad input is refused with one line, before DOSBox starts.
refusals=(
  "--machine pc|bad --machine pc"
  "--keys Bogus|unknown key token Bogus"
  "--timeout 0|bad --timeout 0"
  "--dir /nonexistent|--dir /nonexistent is not a folder"
)
for r in "${refusals[@]}"; do
  read -r -a args <<<"${r%%|*}"
  status=0
  "$dosrun" "${args[@]}" "$smoke" >/dev/null 2>"$work/err" || status=$?
  if [ "$status" != 2 ] || [ "$(wc -l <"$work/err")" != 1 ] || ! grep -qF -- "${r#*|}" "$work/err"; then
    echo "FAIL: dosrun ${r%%|*}: status $status, said: $(cat "$work/err")" >&2
    failed=1
  fi
done
status=0
"$dosrun" "$smoke" "two words" >/dev/null 2>"$work/err" || status=$?
if [ "$status" != 2 ] || ! grep -q 'cannot be passed on a DOS command line' "$work/err"; then
  echo "FAIL: a parameter with a blank was not refused: $(cat "$work/err")" >&2
  failed=1
fi

# A program that ends with its Ctrl-Break hook still in place is reported.
if "$dosrun" "$smoke" v >/dev/null 2>"$work/err" || ! grep -q 'vector 1Bh not given back' "$work/err"; then
  echo "FAIL: a vector left hooked was not reported: $(cat "$work/err")" >&2
  failed=1
fi
exit $failed
