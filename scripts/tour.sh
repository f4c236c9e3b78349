#!/usr/bin/env bash
# Builds the scenario runner and plays the bundled tour (or the scripts given, their paths
# taken from where the command was given).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build-release.sh" vellumax-run vellumax-addin vellumax-register
bin="$root/build/release/src"
data=$(mktemp -d)
# The add-in is found through the registry, kept in a config home of this run's own.
export XDG_CONFIG_HOME="$(mktemp -d)"
# Both are this run's alone: nothing of them stays behind.
trap 'rm -rf "$data" "$XDG_CONFIG_HOME"' EXIT
"$bin/vellumax-register" "$bin/vellumax-addin.so" >/dev/null
"$bin/vellumax-run" --data-dir "$data" "${@:-$root/samples/tour.vmx}"
