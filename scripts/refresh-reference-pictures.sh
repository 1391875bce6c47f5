#!/usr/bin/env bash
# Draws the reference pictures anew after an intended change to what they show: the title screen,
# tests/root/pictures/title_screen.png, and a scripted park, tests/root/pictures/park.png (what
# root_tests compares with), and a new game's island,
# tests/views/island/pictures/island01_new_game.png (views_island_tests), with their copies in docs/
# that the README shows. Builds both test executables in build/test first (or the build folder
# given); needs EGL and OpenGL ES (setup.sh). When a comparison fails, the test itself writes
# NAME.actual.png and NAME.diff.png (differences in red) into its working folder and names them.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/test}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
ninja -C "$build" -j8 root_tests views_island_tests
(cd "$build" && FERNWAKE_REFRESH_PICTURES=1 ./root_tests --gtest_filter='TitleScreenPictureTest.*:ParkPictureTest.*')
(cd "$build" && FERNWAKE_REFRESH_PICTURES=1 ./views_island_tests --gtest_filter='IslandPictureTest.*')
cp "$repo/tests/root/pictures/title_screen.png" "$repo/docs/title-screen.png"
cp "$repo/tests/root/pictures/park.png" "$repo/docs/park.png"
cp "$repo/tests/views/island/pictures/island01_new_game.png" "$repo/docs/island01-new-game.png"
echo "refreshed: tests/root/pictures/title_screen.png, tests/root/pictures/park.png," \
     "tests/views/island/pictures/island01_new_game.png and their copies in docs/"
# The comparisons pass against what was just drawn.
(cd "$build" && ./root_tests --gtest_filter='TitleScreenPictureTest.*:ParkPictureTest.*')
(cd "$build" && ./views_island_tests --gtest_filter='IslandPictureTest.*')
