#!/usr/bin/env bash
# Sets up a fresh machine and builds the given targets in Release under
# build/release; the build's own output goes to a log, shown only when the
# build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
log=build/release-build.log
cmake --build build/release -j"$jobs" --target "$@" >"$log" 2>&1 || { cat "$log"; exit 1; }
