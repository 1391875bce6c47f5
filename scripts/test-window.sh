#!/usr/bin/env bash
# The desktop window end to end, under a virtual X server. Two runs of fernwake --window on fresh
# data folders:
#  - the title screen: once its controls show, the game goes to the background (SIGUSR1: frames
#    stop, the window keeps the last one), the window's pixels are read back from the X server and
#    the window is closed; they must match the run's --screenshot, which draws that same last frame.
#  - the game scene: the play button is clicked where the log says it is, the game scene binds, the
#    window is resized, Escape asks for the quit popup, and the pixels are compared the same way at
#    the new size; closing the window shuts the game down cleanly with the save written.
# A run in which frames cannot be drawn fails with the renderer's reason.
#
# Usage: test-window.sh FERNWAKE_EXECUTABLE
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool or python3 is not installed).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:?usage: test-window.sh FERNWAKE_EXECUTABLE}

for tool in Xvfb xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "window test skipped: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/fernwake-window-XXXXXX")
log=""
xvfb_pid=""
game_pid=""
keep_work=0
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  if [ "$keep_work" -eq 1 ]; then
    echo "(the pictures are kept in $work)"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

fail() {
  echo "window test failed: $*"
  if [ -n "$log" ] && [ -f "$log" ]; then
    echo "(last lines of the game's log, $log)"
    tail -n 30 "$log"
  fi
  exit 1
}

# wait_for PATTERN SECONDS: waits until the game's log has a line matching PATTERN.
wait_for() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -qE "$1" "$log" && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# start_game NAME: a window run on a fresh data folder that writes its last frame to NAME.png.
start_game() {
  log="$work/$1.log"
  : >"$log"
  FERNWAKE_SOURCE_DIR="$root" "$exe" --window --data-dir "$work/$1-data" --screenshot "$work/$1.png" >"$log" 2>&1 &
  game_pid=$!
  wait_for '\[Render\] (Drawing offscreen|No frames can be drawn)' 30 || fail "the renderer never said whether it draws"
  if grep -q '\[Render\] No frames can be drawn' "$log"; then
    fail "the window cannot show the game's frames: $(grep -m 1 -o '\[Render\] No frames can be drawn.*' "$log")"
  fi
}

the_window() {
  local window
  window=$(xdotool search --name '^Fernwake$' | head -n 1)
  [ -n "$window" ] || fail "no window named Fernwake"
  echo "$window"
}

# freeze_and_read NAME WINDOW: stops the frames and reads what the window shows into NAME.window.png.
freeze_and_read() {
  kill -USR1 "$game_pid"
  wait_for 'Going to the background \(SIGUSR1\)' 10 || fail "the game did not go to the background on SIGUSR1"
  python3 "$root/scripts/x11-window-picture.py" read "$2" "$work/$1.window.png" || fail "cannot read the window back"
}

# close_game WINDOW: closes the window as a window manager would; the game must stop cleanly.
close_game() {
  python3 "$root/scripts/x11-close-window.py" "$1" || fail "could not ask the window to close"
  local status=""
  for _ in $(seq 300); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      status=$?
      game_pid=""
      break
    fi
    sleep 0.1
  done
  [ -n "$status" ] || fail "the game did not stop within 30 s of the close"
  [ "$status" -eq 0 ] || fail "the game exited with status $status after the close"
  grep -q 'Stop requested by closing the window' "$log" || fail "the log does not say the window was closed"
  grep -q 'Fernwake host shut down cleanly' "$log" || fail "no clean shut-down in the log"
}

# compare NAME WHERE: the window's pixels against the run's screenshot of the same frame.
compare() {
  [ -f "$work/$1.png" ] || fail "the run wrote no screenshot $work/$1.png"
  if ! python3 "$root/scripts/x11-window-picture.py" compare "$work/$1.window.png" "$work/$1.png" "$work/$1.diff.png"; then
    keep_work=1
    fail "the window does not show the frame drawn $2"
  fi
}

# The server picks a free display and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY

# The title screen at the window's first size.
start_game title
wait_for 'the play button is at \([0-9]+, [0-9]+\) in the window' 90 || fail "the title screen's controls never showed"
window=$(the_window)
freeze_and_read title "$window"
close_game "$window"
compare title "on the title screen"

# The game scene, played.
start_game game
wait_for 'the play button is at \([0-9]+, [0-9]+\) in the window' 90 || fail "the title screen's controls never showed"
read -r x y < <(grep -Eo 'the play button is at \([0-9]+, [0-9]+\)' "$log" | head -n 1 | grep -Eo '[0-9]+' | tr '\n' ' ')
window=$(the_window)
echo "window test: clicking play at ($x, $y) in window $window"
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for 'The game scene is bound to the game' 30 || fail "the click on play did not reach the game scene"

# Frames follow the window's size.
xdotool windowsize "$window" 600 800
wait_for 'The window is now 600 x 800 pixels' 10 || fail "the game did not follow the window to 600 x 800"

xdotool key --window "$window" Escape
wait_for 'UpdateScreenView\(.*quit_game_confirm\)' 10 || fail "Escape in the game scene did not open the quit popup"

freeze_and_read game "$window"
close_game "$window"
grep -q 'Saving on quit to' "$log" || fail "the game did not save at the shut-down"
[ -n "$(ls -A "$work/game-data/FERNStorage" 2>/dev/null)" ] || fail "no save in $work/game-data/FERNStorage"
compare game "in the game scene at 600 x 800"
echo "window test passed: the window shows the frames drawn on the title screen and in the game scene" \
     "(after a resize), play clicked, game scene bound, quit popup on Escape, clean shut-down on close"
