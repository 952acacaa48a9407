#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, only those that are missing.
set -euo pipefail

PACKAGES=(
  # build tools
  cmake ninja-build ccache pkg-config g++ git lld
  # Qt 5.15: Core, Gui, Widgets, Xml, Network, Multimedia, Test
  qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins qttools5-dev-tools
  # the X server's own view of windows, in the display tests under X11
  libxcb1-dev
  # fonts of the screenshots and the text-fit tests: Latin, and Chinese glyphs
  fonts-dejavu-core fonts-wqy-microhei
  # data, media and system libraries
  libsqlite3-dev sqlite3 libpugixml-dev uuid-dev libsodium-dev
  libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavformat-dev ffmpeg
  # picture conversion and scaling for display
  libyuv-dev
  # tests, benchmarks and fuzzing
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang libclang-rt-14-dev
  # the media benchmark's X11 mode
  xvfb xauth
  # network namespaces for the device search tests
  iproute2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
