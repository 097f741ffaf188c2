#!/usr/bin/env bash
# Installs the Debian packages Quillon builds, runs and tests with.
# Idempotent: asks apt only for what is missing.
set -euo pipefail

PACKAGES=(
  # build, tests, benchmarks
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # window host
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libx11-dev fonts-noto-cjk
  # skin, log, download
  libpugixml-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev liblog4cplus-dev libcurl4-openssl-dev libssl-dev libxcb1-dev
  # converter programs: PDF reading, vector output, image codecs
  libmupdf-dev libfreetype-dev libharfbuzz-dev libjbig2dec0-dev libopenjp2-7-dev
  libgumbo-dev libmujs-dev libcairo2-dev libpango1.0-dev libjpeg-dev libtiff-dev libgif-dev
  # independent readers and tools used by the tests
  python3 python3-ezdxf mupdf-tools poppler-utils xvfb xauth x11-utils imagemagick librsvg2-bin xdg-utils
  openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
