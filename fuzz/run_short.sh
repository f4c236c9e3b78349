#!/bin/sh
# A short fuzzing run of the .xlsx reader, seeded with the samples and the
# shared corpus. Usage: fuzz/run_short.sh [FUZZER [SECONDS]]
# Without FUZZER it builds one with clang++ in ../build-fuzz beside the checkout.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(dirname "$here")
fuzzer=${1:-}
seconds=${2:-60}
if [ -z "$fuzzer" ]; then
  build="$(dirname "$checkout")/build-fuzz"
  cmake -S "$checkout" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DVELLUMAX_FUZZ=ON >/dev/null
  cmake --build "$build" --target xlsx_reader_fuzz -j"$(nproc)" >/dev/null
  fuzzer="$build/fuzz/xlsx_reader_fuzz"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
for seed in "$checkout"/samples/*.xlsx "$(dirname "$checkout")"/shared/corpus/*.xls[xm]; do
  [ -f "$seed" ] && cp "$seed" "$work/corpus/"
done
cd "$work"
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len=1048576 \
          -print_final_stats=1 corpus
