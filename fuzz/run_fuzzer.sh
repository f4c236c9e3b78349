#!/bin/sh
# Runs a libFuzzer target for SECONDS, seeded with the files of the SEED
# folders (those that exist), and prints the fuzzer's final statistics. The
# timeout leaves room for the corpus's largest workbook under both sanitizers.
# Usage: fuzz/run_fuzzer.sh FUZZER SECONDS [SEED_FOLDER...]
set -eu
fuzzer=$1
seconds=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
for folder in "$@"; do
  [ -d "$folder" ] || continue
  find "$folder" -maxdepth 1 -type f -size -2M -exec cp {} "$work/corpus/" \;
done
cd "$work"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=60 -max_len=1048576 \
          -print_final_stats=1 corpus
