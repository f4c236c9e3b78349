#!/usr/bin/env bash
# Sets up a fresh machine, builds the desktop program and opens the sample
# workbooks in it, with the arguments given (their paths taken from where the
# command was given). Without a display it writes a screenshot of the window
# instead and says where.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-release.sh" vellumax vellumax-run vellumax-addin vellumax-register
bin="$root/build/release/src"

shopt -s nullglob
open=("$root"/samples/*.xlsx)
[ ${#open[@]} -eq 0 ] && open=(--script "$root/samples/tour.vmx")
data=$(mktemp -d)
# The add-in is found through the registry, kept in a config home of this run's own.
export XDG_CONFIG_HOME="$(mktemp -d)"
runtime=""
# They are this run's alone: nothing of them stays behind.
trap 'rm -rf "$data" "$XDG_CONFIG_HOME" $runtime' EXIT
"$bin/vellumax-register" "$bin/vellumax-addin.so" >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/vellumax" --data-dir "$data" "${open[@]}" "$@"
  exit 0
fi
# Qt wants a private runtime folder; a fresh temporary one is private.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR="$runtime"
fi
shot="$root/build/vellumax.png"
"$bin/vellumax" --data-dir "$data" --screenshot "$shot" "${open[@]}" "$@"
echo "No display: the window was rendered to $shot"
