#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
. "$root/scripts/env.sh"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Tests run side by side: most of their time is spent waiting for the browser engine, so three
# times as many as there are processors (on two, six at once took a sixth off the run against
# four; eight gained little more). Those that share a display or a folder hold a lock
# (RESOURCE_LOCK) and take turns.
ctest --output-on-failure --timeout 600 -j "${TAVELIN_TEST_JOBS:-$(($(nproc) * 3))}" "$@"
