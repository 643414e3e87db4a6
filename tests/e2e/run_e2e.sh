#!/usr/bin/env bash
# The built program as a person starts it: under Xvfb it shows a window titled "Tavelin 2.0",
# a screenshot of which is kept, and it ends when its window is closed.
# Usage: run_e2e.sh <tavelin executable> <artefact folder>
set -euo pipefail
. "$(dirname "$0")/e2e_session.sh" "$@"
"$program" >"$artefacts/e2e-program.log" 2>&1 &
pid=$!
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$e2e_home"' EXIT

window=$(timeout 30 xdotool search --sync --name "^Tavelin 2\.0$" | head -n 1)
[ -n "$window" ] || { echo "no window titled Tavelin 2.0"; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "geometry ${WIDTH}x${HEIGHT} at ${X},${Y}"
[ "$WIDTH" -eq 1025 ] || { echo "client width $WIDTH, expected 1025"; exit 1; }
# Centred on the 1280 x 900 screen (Xvfb has no window manager, so no frame is added).
[ $((X * 2 + WIDTH)) -ge 1278 ] && [ $((X * 2 + WIDTH)) -le 1282 ] &&
  [ $((Y * 2 + HEIGHT)) -ge 898 ] && [ $((Y * 2 + HEIGHT)) -le 902 ] ||
  { echo "the window is not centred"; exit 1; }

# Type a page into the HTML pane and press Run: the preview file holds it and the view shows it.
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 5 '<h1>Hello from Tavelin</h1>'
xdotool mousemove --window "$window" 660 50 click 1
wait_for 30 test -s "$preview" || true
[ "$(cat "$preview" 2>/dev/null)" = '<h1>Hello from Tavelin</h1>' ] ||
  { echo "the preview file holds: $(cat "$preview" 2>/dev/null)"; exit 1; }
echo "Run wrote the page to the preview file"

sleep 3  # let the page render and the clock tick before the picture is taken
import -window root "$artefacts/e2e-window.png"
echo "screenshot: $artefacts/e2e-window.png"

# The browser view's engine, made by the first Run, leaves the native window as it was made.
after=$(xdotool search --onlyvisible --name "^Tavelin 2\.0$" | tail -n 1)
[ "$after" = "$window" ] || { echo "the first Run made the window anew: $window, now $after"; exit 1; }
echo "the window is still $window after the first Run"

# Exit: the HTML pane holds unsaved text, so the window asks first; Return answers Yes, the
# default, and the program ends with its window.
choose_exit "$window"
window_named "^提示$" 30 >/dev/null || { echo "no question before leaving"; exit 1; }
import -window root "$artefacts/e2e-question.png"
echo "screenshot: $artefacts/e2e-question.png"
leave_unsaved_text
expect_program_ended
echo "the program ended with its window"
echo "1 passed, 0 failed"
