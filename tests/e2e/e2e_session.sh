# What every end-to-end script does first, sourced with the script's own arguments:
#   . "$(dirname "$0")/e2e_session.sh" "$@"      (arguments: <tavelin executable> <artefact folder>)
# The script runs again under Xvfb on a 1280 x 900 screen, with cache, config and data folders of its own
# under $e2e_home, so that it never meets the user's files, unsaved text, remembered settings or
# another run's. Helpers
# for waiting and for leaving the program the way a person does follow.
program="$1"
artefacts="$2"
mkdir -p "$artefacts"

if [ -z "${TAVELIN_E2E_INNER:-}" ]; then
  export TAVELIN_E2E_INNER=1
  # Each test names a display number of its own (CTest runs them side by side): -a alone takes the
  # first free one, and two started at once could both take it.
  exec xvfb-run -a ${TAVELIN_E2E_DISPLAY:+-n "$TAVELIN_E2E_DISPLAY"} -s "-screen 0 1280x900x24" \
    bash "$0" "$@"
fi

[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
unset QT_QPA_PLATFORM
e2e_home="$(mktemp -d)"
export XDG_CACHE_HOME="$e2e_home/cache" XDG_DATA_HOME="$e2e_home/data"
export XDG_CONFIG_HOME="$e2e_home/config"
preview="$XDG_CACHE_HOME/Tavelin/Tavelin/test.html"
recovery="$XDG_DATA_HOME/Tavelin/Tavelin/recovery"
pid=""

# The unsaved text the program keeps against a crash, one file a pane.
snapshots() { find "$recovery" -type f -name '*.snapshot' 2>/dev/null | sort; }
has_snapshot() { [ -n "$(snapshots)" ]; }

# wait_for <seconds> <command...>: polls until the command succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# window_named <name pattern> <seconds>: the first visible window whose name matches. Windows that
# come and go while it looks (a dialog closing) make xdotool fail now and then, so it looks again.
window_named() {
  for _ in $(seq 1 $(($2 * 10))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

program_ended() { ! kill -0 "$pid" 2>/dev/null; }

# choose_exit <window>: File > Exit by its access keys. (Xvfb has no window manager to pass on a
# close-box click, nor to give the focus back once a dialog is gone.) The menu opens as the first
# key is handled, and keys that follow go to it, however late the program gets to them.
choose_exit() {
  xdotool windowfocus --sync "$1"
  xdotool key alt+f
  sleep 0.5
  xdotool key x
}

# leave_unsaved_text: answers Yes (Return, the default) to the question before leaving, once it
# shows: a key sent before then would go to a pane.
leave_unsaved_text() {
  local box
  box=$(window_named "^提示$" 30) || { echo "no question before leaving"; exit 1; }
  xdotool windowfocus --sync "$box" 2>/dev/null || true # the box holds the focus already
  xdotool key Return
}

# Waits for the program to end and fails the script unless it ends well.
expect_program_ended() {
  wait_for 30 program_ended || { echo "the program did not end when its window was closed"; exit 1; }
  wait "$pid" || { echo "the program ended with status $?"; exit 1; }
  pid=""
}
