#!/usr/bin/env bash
# One long fuzz run of a target: WORKERS processes for SECONDS, the corpus
# kept between runs in BUILD/long/TARGET/corpus (seeded from the checked-in
# one), crash inputs in BUILD/long/TARGET/. Fails when a crash input was found.
# Usage: fuzz-long.sh BUILD TARGET SECONDS WORKERS
set -euo pipefail
build=$1 target=$2 seconds=$3 workers=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$build/long/$target
mkdir -p "$work/corpus"
case $target in
  block) max_len=64016 ;;   # a large block
  reading) max_len=66000 ;;  # a large block's text and keys
  *) max_len=12000 ;;
esac
before=$(ls "$work" | grep -c '^crash-\|^timeout-\|^oom-\|^leak-' || true)
"$build/tests/fuzz/fuzz_$target" -fork="$workers" -ignore_crashes=1 -max_total_time="$seconds" \
  -max_len="$max_len" -dict="$here/$target.dict" -artifact_prefix="$work/" -print_final_stats=1 -timeout=20 \
  "$work/corpus" "$here/corpus/$target" 2>&1 | tee "$work/last.log" | grep -E '^#[0-9]+: |^INFO: exiting|crash' || true
after=$(ls "$work" | grep -c '^crash-\|^timeout-\|^oom-\|^leak-' || true)
if [ "$after" -gt "$before" ]; then
  echo "fuzz $target: $((after - before)) new failing inputs in $work (replay one: $build/tests/fuzz/fuzz_$target FILE)"
  exit 1
fi
