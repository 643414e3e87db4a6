#!/usr/bin/env bash
# The built program under a file-size limit (`ulimit -f`), as a person meets it: a page opened
# and saved under another name past the limit is reported in a message box, and the program goes
# on with the page still in it, where the signal the limit sends would otherwise have ended it.
# Usage: run_e2e_file_limit.sh <tavelin executable> <artefact folder>
set -euo pipefail
. "$(dirname "$0")/e2e_session.sh" "$@"
work="$e2e_home/work"
mkdir "$work"
page="$work/page.html"
# A UTF-16 page of about 5 KB, which Save writes back as UTF-16; the copy of its unsaved text kept
# against a crash is UTF-8, half that, and stays within the limit.
{ printf '\xFF\xFE'; for i in $(seq 1 150); do echo "<p>paragraph $i</p>"; done | iconv -t UTF-16LE; } >"$page"

# Files of at most 4 KB: the page can be read, but not written.
(ulimit -f 4 && exec "$program") >"$artefacts/e2e-file-limit.log" 2>&1 &
pid=$!
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$e2e_home"' EXIT

window=$(window_named "^Tavelin 2\.0$" 30) || { echo "no window titled Tavelin 2.0"; exit 1; }
xdotool windowfocus --sync "$window"

# Open (F1): the dialog's file name field has the focus.
xdotool key F1
window_named "^打开$" 10 >/dev/null || { echo "no open dialog"; exit 1; }
xdotool type --delay 5 "$page"
xdotool key Return
window=$(window_named "^${page//./\\.}$" 10) || { echo "the page was not opened"; exit 1; }
echo "opened $page"

# Save As (F3) under another name: the write goes past the limit. (Xvfb has no window manager to
# give the focus back once the dialog is gone.)
xdotool windowfocus --sync "$window"
xdotool key F3
window_named "^另存为$" 10 >/dev/null || { echo "no save dialog"; exit 1; }
xdotool type --delay 5 "$work/copy.html"
xdotool key Return
box=$(window_named "^Tavelin$" 10) ||
  { echo "no failure was reported; the program $(kill -0 $pid 2>/dev/null && echo runs || echo ended)"; exit 1; }
import -window root "$artefacts/e2e-file-limit.png"
echo "the failure was reported; screenshot: $artefacts/e2e-file-limit.png"
kill -0 $pid || { echo "the program ended"; exit 1; }
[ ! -e "$work/copy.html" ] || { echo "a cut-off copy.html was left: $(wc -c <"$work/copy.html") bytes"; exit 1; }
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 1
kill -0 $pid || { echo "the program ended after the message"; exit 1; }
echo "the program goes on"

# The failed Save As changed nothing: the page is still its file's, and Exit ends the program
# without a question.
choose_exit "$window"
expect_program_ended
echo "1 passed, 0 failed"
