#!/usr/bin/env bash
# Draws the reference pictures anew after an intended change to what the title screen shows:
# tests/root/pictures/title_screen.png (what root_tests compares with) and the copy in docs/ that
# the README shows. Builds root_tests in build/test first; needs EGL and OpenGL ES (setup.sh).
# When the comparison fails, root_tests itself writes title_screen.actual.png and
# title_screen.diff.png (differences in red) into its working folder and names them.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/test}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
ninja -C "$build" -j8 root_tests
(cd "$build" && FERNWAKE_REFRESH_PICTURES=1 ./root_tests --gtest_filter='TitleScreenPictureTest.*')
cp "$repo/tests/root/pictures/title_screen.png" "$repo/docs/title-screen.png"
echo "refreshed: tests/root/pictures/title_screen.png and docs/title-screen.png"
# The comparison passes against what was just drawn.
(cd "$build" && ./root_tests --gtest_filter='TitleScreenPictureTest.*')
