#!/usr/bin/env bash
# The desktop window end to end, under a virtual X server: fernwake --window starts on a fresh data
# folder, the play button is clicked where the log says it is, the game scene binds, Escape asks
# for the quit popup, and closing the window shuts the game down cleanly with the save written.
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
log="$work/fernwake.log"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window test failed: $*"
  if [ -f "$log" ]; then
    echo "(last lines of the game's log)"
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

FERNWAKE_SOURCE_DIR="$root" "$exe" --window --data-dir "$work/data" >"$log" 2>&1 &
game_pid=$!

wait_for 'the play button is at \([0-9]+, [0-9]+\) in the window' 90 || fail "the title screen's controls never showed"
read -r x y < <(grep -Eo 'the play button is at \([0-9]+, [0-9]+\)' "$log" | head -n 1 | grep -Eo '[0-9]+' | tr '\n' ' ')
window=$(xdotool search --name '^Fernwake$' | head -n 1)
[ -n "$window" ] || fail "no window named Fernwake"
echo "window test: clicking play at ($x, $y) in window $window"
xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for 'The game scene is bound to the game' 30 || fail "the click on play did not reach the game scene"

xdotool key --window "$window" Escape
wait_for 'UpdateScreenView\(.*quit_game_confirm\)' 10 || fail "Escape in the game scene did not open the quit popup"

python3 "$root/scripts/x11-close-window.py" "$window" || fail "could not ask the window to close"
status=""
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
grep -q 'Saving on quit to' "$log" || fail "the game did not save at the shut-down"
grep -q 'Fernwake host shut down cleanly' "$log" || fail "no clean shut-down in the log"
[ -n "$(ls -A "$work/data/FERNStorage" 2>/dev/null)" ] || fail "no save in $work/data/FERNStorage"
echo "window test passed: play clicked, game scene bound, quit popup on Escape, clean shut-down on close"
