#!/usr/bin/env bash
# Installs the Debian 12 packages Tavelin builds, runs and tests with; skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libqt6webenginecore6-bin qt6-qpa-plugins
  qt6-translations-l10n
  qt6-declarative-dev qt6-base-private-dev
  libgl-dev fonts-noto-cjk
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xdotool imagemagick poppler-utils x11-utils
  desktop-file-utils appstream dpkg-dev file
  libuchardet-dev
  clang libclang-rt-14-dev python3
  # what the panes know of the languages, turned into tables at build time, and the checks
  node-mdn-browser-compat-data node-mdn-data libtidy-dev
  # real libraries the checks are tried on (tests only)
  libjs-jquery node-lodash libjs-d3 node-d3 libjs-bootstrap5 node-vue node-react node-normalize.css
  fonts-font-awesome
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
