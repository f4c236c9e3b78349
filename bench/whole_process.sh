#!/usr/bin/env bash
# Opens the load benchmarks' workbooks in the scenario runner as a whole
# process, counts the thirteen categories of the Home tree, and prints the
# median wall time and peak memory of five runs on all cores, on cores 0-3
# and on cores 0-1:
#
#   bench/whole_process.sh [BUILD_DIR] [CELLS…]
#
# BUILD_DIR is a Release build with -DVELLUMAX_BENCH=ON (default build/bench);
# CELLS default to 1000000 and 5000000.
set -euo pipefail
build=${1:-build/bench}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000000 5000000)
runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The runner loads the add-in through the registry of a config home of this run's own.
export XDG_CONFIG_HOME="$work/config"
"$build/src/vellumax-register" "$build/src/vellumax-addin.so" >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-9s %-5s %9s %8s %11s\n' cells cores seconds "peak MB" "bytes/cell"
for cells in "${sizes[@]}"; do
    book=$("$build/bench/make_bench_workbook" "$cells")
    name=$(basename "$book")
    printf 'open %s\nexpand %s\ndump tree Home\n' "$book" "$name" >"$work/open.vmx"
    for cores in all 0-3 0,1; do
        pin=()
        [ "$cores" = all ] || pin=(taskset -c "$cores")
        : >"$work/seconds"
        : >"$work/kb"
        for ((i = 0; i < runs; i++)); do
            start=$(date +%s.%N)
            "${pin[@]}" /usr/bin/time -f %M -o "$work/rss" \
                "$build/src/vellumax-run" --data-dir "$work/data" "$work/open.vmx" >/dev/null
            end=$(date +%s.%N)
            echo "$end - $start" | bc >>"$work/seconds"
            cat "$work/rss" >>"$work/kb"
        done
        seconds=$(median <"$work/seconds")
        kb=$(median <"$work/kb")
        printf '%-9s %-5s %9.3f %8.1f %11.1f\n' "$cells" "$cores" "$seconds" \
            "$(echo "$kb / 1000" | bc -l)" "$(echo "$kb * 1024 / $cells" | bc -l)"
    done
done
