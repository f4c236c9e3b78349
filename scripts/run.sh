#!/usr/bin/env bash
# Sets up a fresh machine, builds the desktop program and opens the sample
# workbooks in it. Without a display it writes a screenshot of the window
# instead and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh vellumax vellumax-run vellumax-addin vellumax-register

shopt -s nullglob
workbooks=(samples/*.xlsx)
open=("${workbooks[@]}")
[ ${#open[@]} -eq 0 ] && open=(--script samples/tour.vmx)
data=$(mktemp -d)
# The add-in is found through the registry, kept in a config home of this run's own.
export XDG_CONFIG_HOME="$(mktemp -d)"
build/release/src/vellumax-register build/release/src/vellumax-addin.so >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/vellumax --data-dir "$data" "${open[@]}" "$@"
fi
# Qt wants a private runtime folder; a fresh temporary one is private.
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
shot=build/vellumax.png
build/release/src/vellumax --data-dir "$data" --screenshot "$shot" "${open[@]}" "$@"
echo "No display: the window was rendered to $shot"
