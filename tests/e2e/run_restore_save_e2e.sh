#!/usr/bin/env bash
# A restored page saves without a false question. Under Xvfb: open page.html from the command
# line, type, save (F2), type more, SIGKILL the program; a second program restores the text
# (Return: Yes), and F2 writes it to page.html at once: the file is as the first program saved
# it, so nothing asks whether another program changed it.
# Usage: run_restore_save_e2e.sh <tavelin executable> <artefact folder>
set -euo pipefail
. "$(dirname "$0")/e2e_session.sh" "$@"
log="$artefacts/e2e-restore-save-program.log"
: >"$log"
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; rm -rf "$e2e_home"' EXIT

fail() {
  echo "$*"
  import -window root "$artefacts/e2e-restore-save-failure.png" 2>/dev/null || true
  exit 1
}
page_holds() { [ "$(cat "$page")" = "$1" ]; }
asked_about_another_program() { xdotool search --onlyvisible --name "^提示$" >/dev/null 2>&1; }
saved_or_asked() { page_holds "$1" || asked_about_another_program; }

mkdir -p "$e2e_home/site"
page="$e2e_home/site/page.html"
printf '<p>a</p>' >"$page"

# The first run: type, save, type again, and wait until the unsaved text is kept.
"$program" "$page" >>"$log" 2>&1 &
pid=$!
window=$(window_named "page\.html$" 30) || fail "no window showing page.html"
xdotool mousemove --window "$window" 200 300 click 1
xdotool key ctrl+End
xdotool type --delay 5 'X'
xdotool key F2
wait_for 30 page_holds '<p>a</p>X' || fail "F2 did not save: $(cat "$page")"
xdotool type --delay 5 'Y'
wait_for 30 has_snapshot || fail "the typed text was never kept"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "saved, typed more and killed with SIGKILL"

# The second run restores the text; F2 writes it without a question.
"$program" >>"$log" 2>&1 &
pid=$!
question=$(timeout 30 xdotool search --sync --name "^恢复未保存的内容$" | head -n 1)
[ -n "$question" ] || fail "no question about the unsaved text"
xdotool windowfocus --sync "$question"
xdotool key Return
window=$(window_named "page\.html$" 20) || fail "the restored page's window does not show page.html"
xdotool windowfocus --sync "$window"
xdotool key F2
wait_for 20 saved_or_asked '<p>a</p>XY' || fail "F2 after the restore did nothing: $(cat "$page")"
asked_about_another_program && fail "F2 after the restore asked about another program's change"
echo "the restored page saved without a question"
import -window root "$artefacts/e2e-restore-save.png"

# Saved, the pane is clean: Exit ends the program without a question and leaves nothing behind.
choose_exit "$window"
expect_program_ended
left=$(find "$recovery" -mindepth 1 2>/dev/null)
[ -z "$left" ] || fail "a normal exit left behind: $left"
echo "1 passed, 0 failed"
