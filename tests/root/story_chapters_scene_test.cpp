#include <gtest/gtest.h>

#include <string>

#include "quests/story_chapters_manager.h"
#include "root/scene_fixture.h"
#include "tutorials/tutorial.h"
#include "views/hud/hud_feature_buttons.h"
#include "views/hud/hud_view.h"

namespace fernwake::root {
namespace {

// A new game: the introduction runs when the scene opens.
class StoryChaptersSceneTest : public testing::ShippedGameSceneTest {
 protected:
  StoryChaptersSceneTest() { initialTutorialFinished = false; }
};

TEST_F(StoryChaptersSceneTest, TheFirstChaptersTaskShowsOnTheHudOnceTheIntroductionIsFinished) {
  ASSERT_TRUE(scene->_hudView);
  views::HUDStoryChapterButtonView* button = scene->_hudView->StoryChapterButtonView();
  ASSERT_NE(button, nullptr);
  // While the introduction runs no chapter does, and the button stays out of sight.
  tutorials::Tutorial* introduction = game->TutorialManager().ActiveTutorial();
  ASSERT_NE(introduction, nullptr);
  EXPECT_EQ(introduction->TutorialType(), foundation::TutorialType::Introduction);
  EXPECT_EQ(game->StoryChaptersManager().ActiveChapter(), nullptr);
  EXPECT_FALSE(button->gameObject().activeInHierarchy());

  introduction->Finish();
  // The habitat sequence's advisor follows with the HUD hidden; the button shows once the sequence
  // is done.
  tutorials::Tutorial* habitat = game->TutorialManager().ActiveTutorial();
  ASSERT_NE(habitat, nullptr);
  EXPECT_EQ(habitat->TutorialType(), foundation::TutorialType::BuildHabitatIntroduction);
  habitat->Finish();
  // The habitat stands already, so its shop tutorial ends at once; the road tutorial after it hides
  // the HUD too.
  tutorials::Tutorial* road = game->TutorialManager().ActiveTutorial();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->TutorialType(), foundation::TutorialType::BuildHabitatRoad);
  road->Finish();
  // The first animal's tutorial and the food storage's advisor line follow, the HUD hidden too.
  for (foundation::TutorialType type :
       {foundation::TutorialType::AddFirstHabitatAnimal, foundation::TutorialType::BuildFirstFoodStorageIntroduction}) {
    tutorials::Tutorial* next = game->TutorialManager().ActiveTutorial();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->TutorialType(), type);
    next->Finish();
  }
  EXPECT_FALSE(game->TutorialManager().HasActiveTutorial());
  fx.Run(2);
  quests::StoryChapter* chapter = game->StoryChaptersManager().ActiveChapter();
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->Identifier(), "chapter1");
  ASSERT_NE(chapter->ActiveTask(), nullptr);
  EXPECT_EQ(chapter->ActiveTask()->Identifier(), "welcome");
  EXPECT_TRUE(button->gameObject().activeInHierarchy());
  ASSERT_TRUE(button->_progressText);
  EXPECT_EQ(button->_progressText->text(), chapter->ActiveTask()->CompletionProgress());
  // The starting park's habitat counts for the habitat quest; the animal is still to come.
  EXPECT_EQ(chapter->ActiveTask()->CompletionProgress(), "1/2");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[StoryChapterAnalytics]: StoryChapterTaskStarted(welcome)"));
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "[StoryChapterAnalytics]: StoryChapterStarted(chapter1)"));

  // The save holds the running task.
  game->Serialize();
  EXPECT_TRUE(game->StoryChaptersManager().StoryChapters()[0]->Serialize().GetStorageDict("Tasks").Contains("welcome"));
}

}  // namespace
}  // namespace fernwake::root
