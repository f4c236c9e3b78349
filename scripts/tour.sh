#!/usr/bin/env bash
# Builds the scenario runner and plays the bundled tour (or the scripts given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$jobs" --target vellumax-run >/dev/null
data=$(mktemp -d)
exec build/release/src/vellumax-run --data-dir "$data" "${@:-samples/tour.vmx}"
