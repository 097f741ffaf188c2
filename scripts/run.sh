#!/usr/bin/env bash
# Installs what is missing, builds Quillon and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
echo "run: starting build/quillon"
exec build/quillon
