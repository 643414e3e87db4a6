#!/usr/bin/env bash
# Typed text survives a kill. Under Xvfb: type into the HTML pane; once typing stops the text is
# kept; SIGKILL the program and start it again: it asks whether to bring the text back, Return
# (Yes, the default) puts it into the HTML pane, which Run then writes to the preview file; a
# normal exit afterwards leaves no snapshot behind.
# Usage: run_recovery_e2e.sh <tavelin executable> <artefact folder>
set -euo pipefail
. "$(dirname "$0")/e2e_session.sh" "$@"
log="$artefacts/e2e-recovery-program.log"
: >"$log"
trap '[ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true; rm -rf "$e2e_home"' EXIT

fail() {
  echo "$*"
  import -window root "$artefacts/e2e-recovery-failure.png" 2>/dev/null || true
  exit 1
}
main_window() { xdotool search --onlyvisible --name "^Tavelin 2\.0$" | tail -n 1; }
no_question() { ! xdotool search --name "^恢复未保存的内容$" >/dev/null; }

# The first run: type, and wait until the text is kept.
"$program" >>"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --name "^Tavelin 2\.0$" | head -n 1)
[ -n "$window" ] || fail "no window titled Tavelin 2.0"
typed='<h1>Survives a kill</h1>'
xdotool mousemove --window "$window" 200 300 click 1
xdotool type --delay 5 "$typed"
wait_for 30 has_snapshot || fail "the typed text was never kept"
first=$(snapshots)
echo "kept: ${first#"$recovery"/}"
[ "$(stat -c %a "$recovery")" = 700 ] || fail "the snapshot folder is not 0700"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
[ "$(snapshots)" = "$first" ] || fail "the snapshot did not outlive the program"
echo "killed with SIGKILL; the snapshot is still there"

# The second run asks; Return answers Yes, the default.
"$program" >>"$log" 2>&1 &
pid=$!
question=$(timeout 30 xdotool search --sync --name "^恢复未保存的内容$" | head -n 1)
[ -n "$question" ] || fail "no question about the unsaved text"
echo "asked: $(xdotool getwindowname "$question")"
sleep 0.5 # let the box paint before the picture is taken
import -window root "$artefacts/e2e-recovery-question.png"
xdotool windowfocus --sync "$question"
xdotool key Return
wait_for 30 no_question || fail "the question did not close"

# The restored text is kept anew before the old copy goes.
new_copy() { local now; now=$(snapshots); [ -n "$now" ] && [ "$now" != "$first" ] && [ ! -e "$first" ]; }
wait_for 20 new_copy || fail "the restored text was not kept anew: $(snapshots)"

# Run writes the HTML pane to the preview file: the text came back into the right pane.
window=$(main_window)
[ -n "$window" ] || fail "no main window after the question"
xdotool mousemove --window "$window" 660 50 click 1
wait_for 30 test -s "$preview" || fail "Run wrote no preview file"
[ "$(cat "$preview")" = "$typed" ] || fail "the HTML pane holds: $(cat "$preview")"
echo "the HTML pane holds the typed text again"
sleep 2 # let the page render before the picture is taken
import -window root "$artefacts/e2e-recovery-restored.png"

# A normal exit: the pane is unsaved, so Exit asks; Yes drops the text on purpose.
choose_exit "$(main_window)"
leave_unsaved_text
expect_program_ended
left=$(find "$recovery" -mindepth 1 2>/dev/null)
[ -z "$left" ] || fail "a normal exit left behind: $left"
echo "a normal exit left no snapshot behind"
echo "1 passed, 0 failed"
