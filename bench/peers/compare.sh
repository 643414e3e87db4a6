#!/usr/bin/env bash
# Whole-process comparison with two editors a user might pick instead (geany, featherpad), each
# started as a user starts it, on a real display server (Xvfb): time from start with a file until
# its window is mapped (mapped_s) and until it first shows what it shows once the program is idle,
# the file drawn (start_s), Ctrl+End until the window shows the end, and the idle memory (RSS and
# PSS of the whole process tree) with the file open; for a 1 MB page, a 50 MB page and a 1 MB page
# of one line. Prints one table of medians, with Tavelin's figure as a ratio of each peer's.
#   bench/peers/compare.sh [sizes...]   e.g. bench/peers/compare.sh 1 (only the 1 MB pages)
# It measures what is built (build/app/tavelin) and builds nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${TAVELIN_BUILD_DIR:-$root/build}"
. "$root/scripts/env.sh"

missing=()
for program in geany featherpad; do command -v "$program" >/dev/null || missing+=("$program"); done
if ((${#missing[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" >/dev/null
fi
for tool in Xvfb xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool: scripts/install-deps.sh" >&2; exit 1; }
done
[[ -x "$build/app/tavelin" ]] || { echo "build app/tavelin first in $build" >&2; exit 1; }

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY="$display" python3 "$root/bench/peers/compare.py" "$build/app/tavelin" "$@"
