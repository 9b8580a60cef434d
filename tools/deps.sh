#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the window and the checked builds
# (clang with its sanitizer and fuzzer runtimes, llvm-symbolizer for their reports) need.
# Quiet and quick when everything is already there; otherwise one apt-get update and one install.
set -euo pipefail

packages=(
    cmake make ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libssl-dev nlohmann-json3-dev libsimdjson-dev libfmt-dev libspdlog-dev libtomlplusplus-dev libcli11-dev
    libsdl2-dev libimgui-dev libstb-dev libfontconfig-dev fonts-wqy-microhei
    clang-format
    xvfb xdotool imagemagick python3
    clang libclang-rt-14-dev llvm
    librsvg2-bin  # rsvg-convert: the simulator's SVG chart as a PNG
    chromium      # headless: the test that opens the simulator's HTML report and screenshots it
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
