#!/usr/bin/env bash
# The built program started with files, as a desktop's "open with" starts it: the files open into
# their panes, a missing one is reported in a message box, and the window is there all the same.
# Usage: run_command_line_e2e.sh <tavelin executable> <artefact folder>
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
export XDG_DATA_HOME="$(mktemp -d)"  # no unsaved text of another run is offered back here
files="$(mktemp -d)"
trap 'rm -rf "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$files"' EXIT
printf '<p>从命令行打开</p>' >"$files/页面.html"
printf 'p{color:red}' >"$files/style.css"
printf 'var a = 1;' >"$files/code.js"

"$program" "$files/页面.html" "$files/style.css" "$files/code.js" "$files/missing.html" \
  >"$artefacts/e2e-command-line.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$files"' EXIT

# The missing file is reported in a message box titled after the program.
box=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tavelin$" | head -n 1)
[ -n "$box" ] || { echo "no message box reported the missing file"; exit 1; }
import -window root "$artefacts/e2e-command-line-failure.png"
echo "the missing file was reported: screenshot $artefacts/e2e-command-line-failure.png"
xdotool windowfocus --sync "$box" 2>/dev/null || true  # the box holds the focus already
xdotool key Return

# The window stays, titled after the last file it opened.
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$files/code\.js\$" | tail -n 1)
[ -n "$window" ] || { echo "no window titled $files/code.js"; exit 1; }
kill -0 $pid 2>/dev/null || { echo "the program ended"; exit 1; }
echo "the window shows: $(xdotool getwindowname "$window")"

# Run shows the HTML pane's own file, and writes the pane's text, the opened page, to the preview.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 660 50 click 1
preview="$XDG_CACHE_HOME/Tavelin/Tavelin/test.html"
for _ in $(seq 1 50); do [ -s "$preview" ] && break; sleep 0.1; done
[ "$(cat "$preview" 2>/dev/null)" = '<p>从命令行打开</p>' ] ||
  { echo "the HTML pane holds: $(cat "$preview" 2>/dev/null)"; exit 1; }
echo "the HTML file opened into the HTML pane"

# Nothing is unsaved, so Exit closes without a question. The browser view's engine makes the
# toolkit re-create the window natively a moment after its first page, so the window is looked up
# afresh, and Exit chosen again should the keys have reached the window it replaced.
for _ in 1 2 3 4 5; do
  window=$(xdotool search --onlyvisible --name "^$files/code\.js\$" 2>/dev/null | tail -n 1) || true
  if [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null; then
    xdotool key alt+f
    sleep 0.5
    xdotool key x
  fi
  for _ in $(seq 1 30); do
    kill -0 $pid 2>/dev/null || break 2
    sleep 0.1
  done
done
if kill -0 $pid 2>/dev/null; then
  echo "the program did not end when its window was closed"
  exit 1
fi
wait $pid
echo "1 passed, 0 failed"
