#!/usr/bin/env bash
# Builds the scenario runner and plays the bundled tour (or the scripts given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build's own output goes to a log, shown only when the build fails.
log=build/release-build.log
cmake --build build/release -j"$jobs" --target vellumax-run >"$log" 2>&1 || { cat "$log"; exit 1; }
data=$(mktemp -d)
exec build/release/src/vellumax-run --data-dir "$data" "${@:-samples/tour.vmx}"
