#include <gtest/gtest.h>

#include <string>

#include "app/tutorial/tutorial_intermediary.h"
#include "quests/story_chapters_manager.h"
#include "root/scene_fixture.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/hud/hud_view.h"

namespace fernwake::root {
namespace {

// A tutorial manager that says the introduction is finished, as the tutorials will once they run.
class IntroductionFinished final : public app::ITutorialManager {
 public:
  bool InitialTutorialFinished() const override { return true; }
  bool HasActiveTutorial() const override { return false; }
  foundation::TutorialType ActiveTutorialType() const override { return foundation::TutorialType::None; }
  bool IsTutorialFinished(foundation::TutorialType) const override { return true; }
  host::Event<foundation::TutorialType>& TutorialStartedEvent() override { return events; }
  host::Event<foundation::TutorialType>& TutorialStoppedEvent() override { return events; }
  host::Event<foundation::TutorialType>& TutorialFinishedEvent() override { return events; }
  host::Event<>& NoNewTutorialStartedEvent() override { return noNew; }
  host::Event<foundation::TutorialType> events;
  host::Event<> noNew;
};

class StoryChaptersSceneTest : public testing::ShippedGameSceneTest {
 protected:
  void TearDown() override {
    if (game != nullptr) game->TutorialIntermediary().SetTutorialManager(nullptr);
    ShippedGameSceneTest::TearDown();
  }
  IntroductionFinished tutorials;
};

TEST_F(StoryChaptersSceneTest, TheFirstChaptersTaskShowsOnTheHudOnceTheIntroductionIsFinished) {
  ASSERT_TRUE(scene->_hudView);
  views::HUDStoryChapterButtonView* button = scene->_hudView->StoryChapterButtonView();
  ASSERT_NE(button, nullptr);
  // No tutorial manager in the game yet: no chapter runs and the button stays out of sight.
  EXPECT_EQ(game->StoryChaptersManager().ActiveChapter(), nullptr);
  EXPECT_FALSE(button->gameObject().activeSelf());

  game->TutorialIntermediary().SetTutorialManager(&tutorials);
  fx.Run(2);
  quests::StoryChapter* chapter = game->StoryChaptersManager().ActiveChapter();
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->Identifier(), "chapter1");
  ASSERT_NE(chapter->ActiveTask(), nullptr);
  EXPECT_EQ(chapter->ActiveTask()->Identifier(), "welcome");
  EXPECT_TRUE(button->gameObject().activeSelf());
  ASSERT_TRUE(button->_progressText);
  EXPECT_EQ(button->_progressText->text(), chapter->ActiveTask()->CompletionProgress());
  EXPECT_EQ(chapter->ActiveTask()->CompletionProgress(), "0/2");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[StoryChapterAnalytics]: StoryChapterTaskStarted(welcome)"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[StoryChapterAnalytics]: StoryChapterStarted(chapter1)"));

  // The save holds the running task.
  game->Serialize();
  EXPECT_TRUE(game->StoryChaptersManager().StoryChapters()[0]->Serialize().GetStorageDict("Tasks").Contains("welcome"));
}

}  // namespace
}  // namespace fernwake::root
