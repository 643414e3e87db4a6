#!/usr/bin/env bash
# Start-up time and idle memory of the editor, five runs under Xvfb (a real display server).
# Options go to bench_startup: "--first-run" adds the first Run (click to page loaded) and the
# idle memory after it; "--without-translations" leaves Qt's translations out.
# It measures what is built: build bench_startup first (scripts/build.sh or cmake --build), so
# that no compiler competes with the runs for the processor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
if [[ ! -x "$build/bench/startup/bench_startup" ]]; then
  echo "bench_startup is not built in $build: cmake --build $build --target bench_startup" >&2
  exit 1
fi
for _ in 1 2 3 4 5; do
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/startup/bench_startup" "$@" 2>/dev/null |
    grep -E "shown|first Run" | paste -sd ' ' -
done
