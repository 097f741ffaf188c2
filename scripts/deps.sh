#!/usr/bin/env bash
# Installs the Debian packages Quillon builds, runs and tests with.
# Idempotent: asks apt only for what is missing.
#   scripts/deps.sh --check   installs nothing; verifies that every external program,
#                             coder and module the tests use works, naming what does not.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
NPM_DIR="$ROOT/${QUILLON_BUILD_DIR:-build}/npm"
NPM_MODULES=("@mlightcad/libredwg-web@0.7.14")

if [ "${1:-}" = "--check" ]; then
  # Each line: what the tests need, and a command that succeeds only when it is there.
  checks=(
    "cmake and ninja|cmake --version && ninja --version"
    "ImageMagick with its WMF coder|convert -list format | grep -qw WMF"
    "ImageMagick PNG, JPEG, TIFF, GIF, BMP|for f in PNG JPEG TIFF GIF BMP; do convert -list format | grep -qw \$f || exit 1; done"
    "mutool|command -v mutool"
    "pdfinfo and pdftoppm|command -v pdfinfo && command -v pdftoppm"
    "ezdxf for /usr/bin/python3|/usr/bin/python3 -c 'import ezdxf'"
    "Xvfb, xauth, xwininfo, xprop|command -v Xvfb && command -v xauth && command -v xwininfo && command -v xprop"
    "rsvg-convert|command -v rsvg-convert"
    "desktop-file-validate|command -v desktop-file-validate"
    "Qt's Chinese translations|ls /usr/share/qt6/translations/qtbase_zh_CN.qm"
    "CJK fonts|fc-list | grep -qi 'Noto Sans CJK'"
    "node|command -v node"
  )
  for m in "${NPM_MODULES[@]}"; do
    checks+=("npm ${m%@*} in $NPM_DIR|test -f '$NPM_DIR/node_modules/${m%@*}/package.json'")
  done
  failed=()
  for c in "${checks[@]}"; do
    what=${c%%|*}
    if bash -c "${c#*|}" >/dev/null 2>&1; then echo "deps: ok   $what"; else echo "deps: MISSING $what"; failed+=("$what"); fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "deps: missing for the tests: ${failed[*]}" >&2
    exit 1
  fi
  exit 0
fi

PACKAGES=(
  # build, tests, benchmarks
  cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libxcb-shm0-dev
  # window host
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n libx11-dev fonts-noto-cjk
  # skin (libzip: the tests' independent reader of the built archive), log, download
  libpugixml-dev libzip-dev zipcmp zipmerge ziptool zlib1g-dev liblog4cplus-dev libcurl4-openssl-dev libssl-dev libxcb1-dev
  # converter programs: PDF reading, vector output, image codecs
  libmupdf-dev libfreetype-dev libharfbuzz-dev libjbig2dec0-dev libopenjp2-7-dev
  libgumbo-dev libmujs-dev libcairo2-dev libpango1.0-dev libjpeg-dev libtiff-dev libgif-dev
  # independent readers and tools used by the tests
  python3 python3-ezdxf mupdf-tools poppler-utils xvfb xauth x11-utils imagemagick libmagickcore-6.q16-6-extra librsvg2-bin xdg-utils desktop-file-utils
  openssl
  # peers of the benchmarks (bench/pdftools: pstoedit for PDF to DXF, ezdxf's drawing add-on for CAD to PDF)
  pstoedit python3-matplotlib
  # quillon-batch's report; batches beyond one machine (Slurm job arrays) and their test
  nlohmann-json3-dev slurm-wlm munge
)

missing=()
# node and npm (for the npm readers below): the machine's own when present.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: all ${#PACKAGES[@]} packages present"
else
  echo "deps: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# npm modules the tests use as independent readers, kept in the build folder.
for m in "${NPM_MODULES[@]}"; do
  name=${m%@*}
  if [ -f "$NPM_DIR/node_modules/$name/package.json" ]; then
    echo "deps: npm $name present"
  else
    echo "deps: npm installing $m into $NPM_DIR"
    mkdir -p "$NPM_DIR"
    npm install --prefix "$NPM_DIR" --no-audit --no-fund --loglevel=error "$m"
  fi
done
