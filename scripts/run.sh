#!/usr/bin/env bash
# Sets up a fresh machine, builds the desktop program and opens the sample
# workbooks in it. Without a display it writes a screenshot of the window
# instead and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build's own output goes to a log, shown only when the build fails.
log=build/release-build.log
cmake --build build/release -j"$jobs" --target vellumax vellumax-run >"$log" 2>&1 || { cat "$log"; exit 1; }

shopt -s nullglob
workbooks=(samples/*.xlsx)
open=("${workbooks[@]}")
[ ${#open[@]} -eq 0 ] && open=(--script samples/tour.vmx)
data=$(mktemp -d)
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/vellumax --data-dir "$data" "${open[@]}" "$@"
fi
shot=build/vellumax.png
build/release/src/vellumax --data-dir "$data" --screenshot "$shot" "${open[@]}" "$@"
echo "No display: the window was rendered to $shot"
