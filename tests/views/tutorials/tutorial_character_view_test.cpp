/*
 * Sends three moves in a row to one character view and checks that, once the fade has played, a
 * single callback has run.
 */
#include "views/tutorials/tutorial_character_view.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
namespace {

TEST(TutorialCharacterViewTest, EachFadeRunsTheMoveCallbackOnceHoweverOftenTheCharacterMoved) {
  ui::testing::UiFixture ui;
  host::GameObject& object = host::GameObject::Create("TutorialCharacter");
  auto& track = object.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &object.transform(), .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = 0.5f}});
  auto& fade = object.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
  auto& view = object.Add<TutorialCharacterView>();
  view._fadeTweener = &fade;
  view.Initialize({2, 3});
  int calls = 0;
  // No frame passes between the moves, so all three come before the fade can advance. They share
  // one counter, so a callback run for each move would leave 3.
  for (int move = 0; move < 3; ++move) view.UpdatePosition({4 + move, 3}, [&calls] { ++calls; });
  ui.fx.Step(4);
  EXPECT_EQ(calls, 1);
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::views
