#!/usr/bin/env bash
# Sets up a fresh machine, builds everything under the sanitizers with warnings
# as errors, and runs the whole test suite. With --tsan it runs the engine's tests
# (those that read workbooks among them) and the instant search's under
# ThreadSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--tsan" ]; then
  # The engine's tests, among them every one that reads workbooks (whose
  # sheets load on several threads), under ThreadSanitizer: any report fails
  # them. The independent reader's tests only run a Python program.
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DVELLUMAX_WERROR=ON -DVELLUMAX_TSAN=ON
  cmake --build build/tsan -j"$jobs" --target spreadsheet_tests addin_tests platform_tests
  # From tests/, as CTest runs them.
  corpus="$PWD/../shared/corpus"
  cd tests
  VELLUMAX_CORPUS="$corpus" TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    ../build/tsan/tests/spreadsheet_tests --gtest_filter='-*IndependentReader*'
  # The instant search, whose thread filters the trees through the pane's
  # thread, and the windows a second thread handles the messages of.
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    ../build/tsan/tests/addin_tests --gtest_filter='InstantSearch*:TreeDrawingTest.*Highlight*'
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
    ../build/tsan/tests/platform_tests --gtest_filter='WindowSystemTest.*Thread*'
  exit
fi
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVELLUMAX_WERROR=ON -DVELLUMAX_SANITIZE=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"
