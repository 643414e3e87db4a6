#!/usr/bin/env bash
# The built program started with files, as a desktop's "open with" starts it: the files open into
# their panes, a missing one is reported in a message box, and the window is there all the same;
# started again with --last, it opens the same page.
# Usage: run_command_line_e2e.sh <tavelin executable> <artefact folder>
set -euo pipefail
. "$(dirname "$0")/e2e_session.sh" "$@"
files="$e2e_home/files"
mkdir "$files"
trap 'rm -rf "$e2e_home"' EXIT
printf '<p>从命令行打开</p>' >"$files/页面.html"
printf 'p{color:red}' >"$files/style.css"
printf 'var a = 1;' >"$files/code.js"

"$program" "$files/页面.html" "$files/style.css" "$files/code.js" "$files/missing.html" \
  >"$artefacts/e2e-command-line.log" 2>&1 &
pid=$!
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$e2e_home"' EXIT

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
wait_for 30 test -s "$preview" || true
[ "$(cat "$preview" 2>/dev/null)" = '<p>从命令行打开</p>' ] ||
  { echo "the HTML pane holds: $(cat "$preview" 2>/dev/null)"; exit 1; }
echo "the HTML file opened into the HTML pane"

# Nothing is unsaved, so Exit closes without a question.
choose_exit "$window"
expect_program_ended
[ -s "$XDG_CONFIG_HOME/Tavelin/Tavelin.ini" ] || { echo "no settings file in the config folder"; exit 1; }

# Started with --last, the program opens the page again: the HTML file last, so the caption names it.
rm -f "$preview"
"$program" --last >>"$artefacts/e2e-command-line.log" 2>&1 &
pid=$!
window=$(window_named '\.html$' 30) || { echo "--last showed no window titled after the page"; exit 1; }
echo "with --last the window shows: $(xdotool getwindowname "$window")"
xdotool mousemove --window "$window" 660 50 click 1
wait_for 30 test -s "$preview" || true
[ "$(cat "$preview" 2>/dev/null)" = '<p>从命令行打开</p>' ] ||
  { echo "after --last the HTML pane holds: $(cat "$preview" 2>/dev/null)"; exit 1; }
echo "--last opened the page again"
choose_exit "$window"
expect_program_ended
echo "2 passed, 0 failed"
