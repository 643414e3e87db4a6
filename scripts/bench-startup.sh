#!/usr/bin/env bash
# Start-up time and idle memory of the editor, five runs under Xvfb (a real display server).
# Options go to bench_startup: "--first-run" adds the first Run (click to page loaded) and the
# idle memory after it; "--without-translations" leaves Qt's translations out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
cmake --build "$build" --target bench_startup >/dev/null
for _ in 1 2 3 4 5; do
  xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/startup/bench_startup" "$@" 2>/dev/null |
    grep -E "shown|first Run" | paste -sd ' ' -
done
