#!/usr/bin/env bash
# Runs one libFuzzer target over its checked-in corpus without changing it:
# new inputs and crash artifacts go to a scratch folder that starts empty; an
# input that runs 20 s is a hang.
# Usage: run-fuzzer.sh FUZZER CORPUS SCRATCH [libFuzzer options...]
set -euo pipefail
fuzzer=$1 corpus=$2 scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/artifacts"
exec "$fuzzer" -artifact_prefix="$scratch/artifacts/" -print_final_stats=1 -timeout=20 "$@" "$scratch/new" "$corpus"
