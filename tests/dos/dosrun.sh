#!/usr/bin/env bash
# dosrun's own rules, checked in DOSBox on the smoke program: when keys are
# typed, typed-ahead keys, extended keys, Ctrl-Break, parameters (blanks and
# all, up to DOS's 126 characters), exit codes, a program that leaves a vector
# hooked, and the refusal of bad input. One DOSBox start for the table.
set -euo pipefail
dosrun=$1 smoke=$2
work=$(mktemp -d /tmp/dosrun-test.XXXXXX)
trap 'rm -rf "$work"' EXIT

x125=$(printf 'x%.0s' {1..125})
a63=$(printf 'a %.0s' {1..62})a
# keys <tab> parameters | the key rows from row 2, "/" between | last line
# [| row 1: the parameter count, the last one's length and its end]
cases=(
  $'a +b Down Esc\t|0061/0062+/5000/001B|exit 3'
  $'+a F1\t|0061+/3B00|waiting'
  $'a Ctrl-Break\t|0061|exit 9'
  $'a +Ctrl-Break b\t|0061|exit 9'
  $'\tc|-|exit 7'
  $'t\t|0074|waiting'
  $'\t  two  words  |-|waiting|smoke 0002 0005 words'
  $'\t'"$x125|-|waiting|smoke 0001 007D ${x125:0:60}"
  $'\t'"$a63|-|waiting|smoke 003F 0001 a"
  $'\tx<y>%z"w|-|waiting|smoke 0001 0008 x<y>%z"w'
)
batch=$work/batch
: >"$batch"
for c in "${cases[@]}"; do printf '%s\n' "${c%%|*}" >>"$batch"; done
"$dosrun" --batch "$batch" "$smoke" >"$work/out"

failed=0
n=0
for c in "${cases[@]}"; do
  n=$((n + 1))
  IFS='|' read -r run rows last row1 <<<"$c"
  screen=$(awk -v n="$n" '/^=== /{on = ($2 == n); next} on' "$work/out")
  got_rows=$(sed -n '3,24p' <<<"$screen" | awk '{print $1}' | grep -v '^$' | paste -sd/ || true)
  [ -n "$got_rows" ] || got_rows=-
  got_last=$(tail -n 1 <<<"$screen")
  if [ "$got_rows" != "$rows" ] || [ "$got_last" != "$last" ]; then
    echo "FAIL run $n (${run//$'\t'/ | }): rows $got_rows, expected $rows; end $got_last, expected $last" >&2
    failed=1
  fi
  got_row1=$(sed -n 2p <<<"$screen" | sed 's/ *$//')
  if [ -n "$row1" ] && [ "$got_row1" != "$row1" ]; then
    echo "FAIL run $n (${run//$'\t'/ | }): row 1 \"$got_row1\", expected \"$row1\"" >&2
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
# Parameters making a tail beyond 126 characters, or one that DOS cannot
# carry (empty, or with the CR that ends a tail).
for params in "x$x125" "$a63 b" "" $'a\rb'; do
  status=0
  "$dosrun" "$smoke" "$params" >/dev/null 2>"$work/err" || status=$?
  if [ "$status" != 2 ] || [ "$(wc -l <"$work/err")" != 1 ]; then
    echo "FAIL: parameter ${params:0:20}... of ${#params} characters: status $status, said: $(cat "$work/err")" >&2
    failed=1
  fi
done
grep -q 'a command tail of 127 characters; DOS takes 126 at most$' <<<"$("$dosrun" "$smoke" "x$x125" 2>&1)" ||
  { echo "FAIL: a tail of 127 characters was not refused saying the limit" >&2; failed=1; }

# A program that ends with its Ctrl-Break hook still in place is reported;
# parameters from the command line reach it each after a blank, with
# characters the DOSBox shell would take for its own.
status=0
"$dosrun" "$smoke" v "two words" 'a|b' >"$work/out" 2>"$work/err" || status=$?
if [ "$status" = 0 ] || ! grep -q 'vector 1Bh not given back' "$work/err"; then
  echo "FAIL: a vector left hooked was not reported: $(cat "$work/err")" >&2
  failed=1
fi
if [ "$(sed -n 2p "$work/out" | sed 's/ *$//')" != 'smoke 0004 0003 a|b' ]; then
  echo "FAIL: command-line parameters: row 1 is \"$(sed -n 2p "$work/out")\"" >&2
  failed=1
fi
exit $failed
