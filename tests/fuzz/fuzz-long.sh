#!/usr/bin/env bash
# Long fuzz runs, one target after another: each with WORKERS processes until
# it has run its goal of inputs or SECONDS have passed, its corpus kept
# between runs in BUILD/long/TARGET/corpus (seeded from the checked-in one)
# and its failing inputs in BUILD/long/TARGET/. Ends with one line per
# target: the inputs run, the time, the rate, the goal and the new failing
# inputs. Fails when a target found one.
# webkeys runs in Node over the base page of the normal build (FUZZ_PAGE,
# else BUILD/../web/docreader.html), WORKERS processes from different seeds.
# Usage: fuzz-long.sh BUILD SECONDS WORKERS TARGET...
set -euo pipefail
build=$1 seconds=$2 workers=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

# Inputs each target must have run: the project's goals. The longest inputs
# are CMakeLists.txt's max_len (a large block; its text and keys).
declare -A goal=([block]=10000000 [reading]=10000000 [docpack]=5000000 [decoder]=10000000 [webkeys]=10000000)
declare -A max_len=([block]=64016 [reading]=66000 [decoder]=2048)

failing_inputs() { ls "$1" | grep -c '^crash-\|^timeout-\|^oom-\|^leak-' || true; }

# A libFuzzer target in fork mode: its log's last count is the inputs run.
run_libfuzzer() {
  local fuzzer=$build/tests/fuzz/fuzz_$target
  [ -x "$fuzzer" ] || { echo "fuzz: no target $target ($fuzzer)"; exit 2; }
  "$fuzzer" -fork="$workers" -ignore_crashes=1 -max_total_time="$seconds" -runs="${goal[$target]:-10000000}" \
    -max_len="${max_len[$target]:-12000}" -dict="$here/$target.dict" -artifact_prefix="$work/" \
    -print_final_stats=1 -timeout=20 "$work/corpus" "$here/corpus/$target" 2>&1 |
    tee "$work/last.log" | grep -E '^#[0-9]+: |^INFO: (exiting|fuzzed for)|crash' || true
  runs=$(grep -oE '^#[0-9]+:' "$work/last.log" | tail -1 | tr -d '#:')
  replay="$fuzzer FILE"
}

# The web page's key translation: each worker its share of the goal, the
# counts added up.
run_webkeys() {
  local page=${FUZZ_PAGE:-$(dirname "$build")/web/docreader.html} w
  [ -f "$page" ] || { echo "fuzz: no base page $page for webkeys: build the normal tree (make build)"; exit 2; }
  for w in $(seq 1 "$workers"); do
    node "$here/webkeys_target.js" "$page" --runs $(( (goal[webkeys] + workers - 1) / workers )) \
      --seconds "$seconds" --seed "$(( (RANDOM << 15 | RANDOM) + w ))" --artifacts "$work" \
      "$here/corpus/webkeys" >"$work/worker-$w.log" 2>&1 &
  done
  wait
  cat "$work"/worker-*.log | tee "$work/last.log" | grep -E '^#[0-9]+: |^webkeys: ' | head -40 || true
  runs=$(awk -F'[#:]' '/^#[0-9]+:/ { sum += $2 } END { print sum + 0 }' "$work/last.log")
  replay="node $here/webkeys_target.js $page FILE"
}

summary=()
failed=0
for target in "$@"; do
  work=$build/long/$target
  mkdir -p "$work/corpus"
  before=$(failing_inputs "$work")
  started=$(date +%s)
  runs=0 replay=
  if [ "$target" = webkeys ]; then run_webkeys; else run_libfuzzer; fi
  elapsed=$(( $(date +%s) - started ))
  runs=${runs:-0}
  found=$(( $(failing_inputs "$work") - before ))
  [ "$found" -gt 0 ] && failed=1
  reached=$([ "$runs" -ge "${goal[$target]:-0}" ] && echo "reached" || echo "not reached")
  summary+=("$(printf '%-8s %11s inputs in %6s s, %7s/s with %s workers; goal %s %s; %s new failing inputs%s' \
    "$target" "$runs" "$elapsed" "$(( runs / (elapsed > 0 ? elapsed : 1) ))" "$workers" "${goal[$target]:-none}" \
    "$reached" "$found" "$([ "$found" -gt 0 ] && echo " in $work (replay one: $replay)")")")
done
echo "fuzz summary:"
printf '  %s\n' "${summary[@]}"
exit $failed
