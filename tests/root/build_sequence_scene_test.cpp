// The habitat sequence's advisor in the game scene: a player past every other tutorial of the
// initial tutorial opens the game on it, with the whole HUD hidden; its first line's continue
// button brings the story chapter popup (once), and closing
// the popup ends the tutorial and gives the HUD back.

#include <gtest/gtest.h>

#include <string>

#include "app/popups/feature_popup_requests.h"
#include "root/scene_fixture.h"
#include "tutorials/build_sequence_tutorials.h"
#include "views/quests/story_chapter_popup.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;
using S = tutorials::BuildHabitatIntroductionTutorial::TutorialState;

class BuildSequenceSceneTest : public testing::SceneTest {
 protected:
  BuildSequenceSceneTest() { UseBalance(ShippedBalanceText()); }
};

TEST_F(BuildSequenceSceneTest, TheHabitatIntroductionEndsWhenTheStoryChapterPopupItOpenedIsClosed) {
  SaveWithInitialTutorialFinished(TutorialType::BuildHabitatIntroduction);
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  LoadedIslands(*scene);
  Game& game = *scene->Model()->Game();
  auto* tutorial =
      dynamic_cast<tutorials::BuildHabitatIntroductionTutorial*>(game.TutorialManager().ActiveTutorial());
  ASSERT_NE(tutorial, nullptr);
  game.PopupManager().CloseAllPopups(true);
  fx.Run(3);
  views::TutorialManagerView& view = *scene->_tutorialManagerView;
  ASSERT_EQ(tutorial->State(), S::Dialog1);
  ASSERT_TRUE(view.Dialog()->IsDialogShowing());
  views::TutorialAdvisorView* advisor = view.Dialog()->CurrentAdvisorView();
  ASSERT_NE(advisor, nullptr);
  EXPECT_NE(advisor->_dialogBodyText->text().find("first guest"), std::string::npos)
      << advisor->_dialogBodyText->text();
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);

  view.Dialog()->OnContinueClicked();
  fx.Run(2);
  EXPECT_EQ(tutorial->State(), S::Dialog2);
  auto* popup = dynamic_cast<views::StoryChapterPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(popup, nullptr);
  // The popup hides the line, and the step asked for one popup only.
  EXPECT_FALSE(view.Dialog()->IsDialogShowing());
  int requested = 0;
  game.PopupManager().IsPopupRequested<app::StoryChapterPopupRequest>([&requested](const app::StoryChapterPopupRequest&) {
    ++requested;
    return false;
  });
  EXPECT_EQ(requested, 1);
  EXPECT_FALSE(tutorial->IsCompleted());

  popup->OnCloseClicked();
  fx.Run(3);
  EXPECT_TRUE(tutorial->IsCompleted());
  EXPECT_FALSE(game.TutorialManager().HasActiveTutorial());
  EXPECT_FALSE(view.Dialog()->IsDialogShowing());
  // Given back: the HUD shows as it does without a tutorial.
  EXPECT_FALSE(scene->_hudRegionUpdater->CurrentFlags().Contains(app::HUDRegionType::Level));
  EXPECT_FALSE(scene->_hudRegionUpdater->CurrentFlags().Contains(app::HUDRegionType::ShopButton));
  EXPECT_EQ(scene->_popupManagerView->TopPopup(), nullptr);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
