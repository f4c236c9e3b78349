#!/usr/bin/env bash
# Builds the scenario runner and plays the bundled tour (or the scripts given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-release.sh vellumax-run
data=$(mktemp -d)
exec build/release/src/vellumax-run --data-dir "$data" "${@:-samples/tour.vmx}"
