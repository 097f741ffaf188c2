#!/usr/bin/env bash
# Installs what is missing, builds Quillon and runs the whole test suite: first the
# runner and worker tests under ThreadSanitizer and AddressSanitizer, then everything.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/deps.sh --check
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
JOBS=$(nproc)

for san in thread address; do
  dir=build-$san
  echo "test: runner and workers under the $san sanitizer ($dir)"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLON_SANITIZE=$san >/dev/null
  cmake --build "$dir" --parallel --target conversion_run_test fake_converter
  (cd "$dir" && ctest --output-on-failure --parallel "$JOBS" -L runner --timeout 600)
done

scripts/build.sh
BUILD_DIR=${QUILLON_BUILD_DIR:-build}
echo "test: running the suite"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$JOBS" --timeout 900
