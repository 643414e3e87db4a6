#!/usr/bin/env bash
# Start-up time and idle memory of the editor beside its anchor (a bare Qt window whose web view is
# made when first needed, bench_startup_anchor), five pairs under Xvfb (a real display server),
# interleaved anchor, editor, anchor, editor... so that a busy machine slows both alike. Prints each
# run, then the medians and slowest of each and the editor's medians as a ratio of the anchor's.
# Options go to both programs: "--first-run" adds the first Run (request to page loaded) and the
# idle memory after it; "--without-translations" leaves Qt's translations out of the editor.
# It measures what is built: build bench_startup and bench_startup_anchor first (scripts/build.sh
# or cmake --build), so that no compiler competes with the runs for the processor.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
for program in bench_startup bench_startup_anchor; do
  if [[ ! -x "$build/bench/startup/$program" ]]; then
    echo "$program is not built in $build: cmake --build $build --target $program" >&2
    exit 1
  fi
done
runs="$(mktemp)"
trap 'rm -f "$runs"' EXIT
for _ in 1 2 3 4 5; do
  for program in bench_startup_anchor bench_startup; do
    line="$(xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/startup/$program" "$@" 2>/dev/null |
      grep -E "shown|first Run" | paste -sd ' ' -)"
    echo "$program: $line"
    echo "$program $line" >>"$runs"
  done
done
python3 - "$runs" <<'PY'
import re
import statistics
import sys

figures = {}  # (program, figure) -> values
names = ['shown_ms', 'idle_mb', 'first_run_ms', 'idle_after_run_mb']
for line in open(sys.argv[1]):
    program, _, rest = line.partition(' ')
    values = [float(v) for pair in re.findall(r'after (\d+) ms; idle resident memory ([\d.]+) MB',
                                              rest) for v in pair]
    for name, value in zip(names, values):
        figures.setdefault((program, name), []).append(value)
print(f'{"figure":18} {"anchor median":>14} {"slowest":>8} {"ours median":>12} {"slowest":>8}'
      f' {"ours/anchor":>11}')
for name in names:
    anchor = figures.get(('bench_startup_anchor', name))
    ours = figures.get(('bench_startup', name))
    if not anchor or not ours:
        continue
    a, o = statistics.median(anchor), statistics.median(ours)
    print(f'{name:18} {a:>14.1f} {max(anchor):>8.1f} {o:>12.1f} {max(ours):>8.1f}'
          f' {o / a:>10.2f}x')
PY
