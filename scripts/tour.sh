#!/usr/bin/env bash
# Builds the scenario runner and plays the bundled tour (or the scripts given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh vellumax-run vellumax-addin vellumax-register
data=$(mktemp -d)
# The add-in is found through the registry, kept in a config home of this run's own.
export XDG_CONFIG_HOME="$(mktemp -d)"
build/release/src/vellumax-register build/release/src/vellumax-addin.so >/dev/null
exec build/release/src/vellumax-run --data-dir "$data" "${@:-samples/tour.vmx}"
