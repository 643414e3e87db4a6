#!/usr/bin/env bash
# The built program as a person starts it: under Xvfb it shows a window titled "Tavelin 2.0",
# a screenshot of which is kept, and it ends when its window is closed.
# Usage: run_e2e.sh <tavelin executable> <artefact folder>
set -euo pipefail
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

if [ -z "${TAVELIN_E2E_INNER:-}" ]; then
  export TAVELIN_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$@"
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
export XDG_CACHE_HOME="$(mktemp -d)"
# Unsaved text is kept in the data folder while the program runs: never in the user's own.
export XDG_DATA_HOME="$(mktemp -d)"
"$program" >"$artefacts/e2e-program.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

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
preview="$XDG_CACHE_HOME/Tavelin/Tavelin/test.html"
for _ in $(seq 1 50); do [ -s "$preview" ] && break; sleep 0.1; done
[ "$(cat "$preview" 2>/dev/null)" = '<h1>Hello from Tavelin</h1>' ] ||
  { echo "the preview file holds: $(cat "$preview" 2>/dev/null)"; exit 1; }
echo "Run wrote the page to the preview file"

sleep 3  # let the page render and the clock tick before the picture is taken
import -window root "$artefacts/e2e-window.png"
echo "screenshot: $artefacts/e2e-window.png"

# Exit from the File menu by its access keys. The HTML pane holds unsaved text, so the window asks
# first; Return answers Yes, the default, and the program ends with its window. (Xvfb has no window
# manager to pass on a close-box click.)
# The browser view's engine, made by the first Run, leaves the native window as it was made.
after=$(xdotool search --onlyvisible --name "^Tavelin 2\.0$" | tail -n 1)
[ "$after" = "$window" ] || { echo "the first Run made the window anew: $window, now $after"; exit 1; }
echo "the window is still $window after the first Run"
xdotool windowfocus --sync "$window"
xdotool key alt+f
sleep 0.5
xdotool key x
sleep 1
import -window root "$artefacts/e2e-question.png"
echo "screenshot: $artefacts/e2e-question.png"
xdotool key Return
for _ in $(seq 1 100); do
  kill -0 $pid 2>/dev/null || break
  sleep 0.1
done
if kill -0 $pid 2>/dev/null; then
  echo "the program did not end when its window was closed"
  exit 1
fi
wait $pid
echo "the program ended with its window"
echo "1 passed, 0 failed"
