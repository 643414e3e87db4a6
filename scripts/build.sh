#!/usr/bin/env bash
# Configures and builds Tavelin in build/ (or $TAVELIN_BUILD_DIR). TAVELIN_WERROR=ON makes
# warnings in our own code errors, as developers and CI build it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${TAVELIN_BUILD_TYPE:-RelWithDebInfo}" \
  -DTAVELIN_WERROR="${TAVELIN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$(nproc)"
