#include <gtest/gtest.h>

#include "app/popups/hud_region.h"
#include "app/popups/name_input_popup_request.h"
#include "host/input/event_system.h"
#include "host/input/pointer_data.h"
#include "host/ui/rect_transform.h"
#include "root/scene_fixture.h"
#include "popups/generic_popup.h"
#include "support/minimal_balance.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/tutorial.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_manager_view.h"

namespace fernwake::root {
namespace {

using TutorialViewsSceneTest = testing::SceneTest;

// A new game opens on the introduction: the tutorials' view on the game scene's canvas is bound to
// the game's manager, caught up on the introduction that began with the game, and once its first
// flight has played the advisor's welcome shows with the whole HUD hidden and no pointer out.
TEST_F(TutorialViewsSceneTest, ANewGameOpensOnTheIntroductionWithTheAdvisorAndTheHudHidden) {
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::TutorialManagerView* view = scene->_tutorialManagerView.get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Find<views::TutorialManagerView>("Game"), view);
  EXPECT_TRUE(view->IsInitialized());
  Game& game = *scene->Model()->Game();
  ASSERT_NE(game.TutorialManager().ActiveTutorial(), nullptr);
  EXPECT_EQ(game.TutorialManager().ActiveTutorial()->TutorialType(), foundation::TutorialType::Introduction);

  fx.Run(8);
  ASSERT_NE(view->Dialog(), nullptr);
  EXPECT_TRUE(view->Dialog()->gameObject().activeInHierarchy());
  views::TutorialAdvisorView* advisor = view->Dialog()->CurrentAdvisorView();
  ASSERT_NE(advisor, nullptr);
  EXPECT_NE(advisor->_dialogBodyText->text().find("Welcome to the island"), std::string::npos)
      << advisor->_dialogBodyText->text();
  ASSERT_TRUE(scene->_hudRegionUpdater);
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);
  // A tap in the middle of the continue button reaches it: the dialog's other poses, unseen, are
  // not in its way.
  ASSERT_TRUE(advisor->_continueButton);
  host::GameObject& button = advisor->_continueButton->gameObject();
  host::PointerData tap;
  tap.position = host::RectTransform::Ensure(button).GetWorldBox().center();
  std::vector<host::RaycastResult> hits;
  host::EventSystem::current()->RaycastAll(tap, hits);
  ASSERT_FALSE(hits.empty());
  host::GameObject* top = hits.front().gameObject.get();
  EXPECT_TRUE(top == &button || (top != nullptr && top->transform().parent() == &button.transform()))
      << "the tap lands on " << (top != nullptr ? top->name : "nothing");
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// From a save past the initial tutorial no tutorial runs: the view is bound, and the dialog and
// the pointers stay hidden.
TEST_F(TutorialViewsSceneTest, PastTheInitialTutorialTheViewShowsNothing) {
  SaveWithInitialTutorialFinished();
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  views::TutorialManagerView* view = scene->_tutorialManagerView.get();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsInitialized());
  EXPECT_FALSE(scene->Model()->Game()->TutorialManager().HasActiveTutorial());
  fx.Run(3);
  ASSERT_NE(view->Dialog(), nullptr);
  EXPECT_FALSE(view->Dialog()->gameObject().activeInHierarchy());
  for (views::TutorialPointer* pointer : std::initializer_list<views::TutorialPointer*>{
           view->ArrowPointer(), view->TappingPointer(), view->SwipingPointer()}) {
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->IsVisible());
  }
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// With the tutorials' skip allowed, the introduction still cannot be quit: its dialog offers no quit
// button, and a quit confirmed through the tutorials' quit popup starts it again from its first
// step, the HUD hidden throughout.
TEST_F(TutorialViewsSceneTest, WithSkippingAllowedTheIntroductionStillCannotBeQuit) {
  std::string balance = fernwake::testing::MinimalBalanceText();
  const std::string off = "featureFlags.skipInitialTutorialEnabled = false";
  ASSERT_NE(balance.find(off), std::string::npos);
  balance.replace(balance.find(off), off.size(), "featureFlags.skipInitialTutorialEnabled = true");
  UseBalance(balance);
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  ASSERT_TRUE(game.TutorialManager().SkipInitialTutorialEnabled());
  views::TutorialManagerView& view = *scene->_tutorialManagerView;
  fx.Run(8);
  ASSERT_NE(view.Dialog(), nullptr);
  views::TutorialAdvisorView* advisor = view.Dialog()->CurrentAdvisorView();
  ASSERT_NE(advisor, nullptr);
  ASSERT_TRUE(advisor->_quitButton);
  EXPECT_FALSE(advisor->_quitButton->activeSelf());

  view.OnQuitTutorialClicked();
  fx.Step();
  auto* confirm = dynamic_cast<popups::GenericPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(confirm, nullptr);
  auto request = std::dynamic_pointer_cast<app::GenericPopupRequest>(confirm->Request());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->AnalyticsScreenName, views::TutorialManagerView::QuitConfirmScreenName);
  confirm->OnGreenButtonClicked();
  fx.Step();
  auto* introduction = dynamic_cast<tutorials::IntroductionTutorial*>(game.TutorialManager().ActiveTutorial());
  ASSERT_NE(introduction, nullptr);
  EXPECT_FALSE(introduction->IsCompleted());
  EXPECT_EQ(introduction->State(), tutorials::IntroductionTutorial::TutorialState::Start);
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);
  fx.Run(8);
  EXPECT_EQ(introduction->State(), tutorials::IntroductionTutorial::TutorialState::Dialogue1);
  EXPECT_TRUE(view.Dialog()->gameObject().activeInHierarchy());
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

// Closing the app mid-introduction, after the player's name: the next launch starts it again at
// its first step (counted as a restart), and the name popup then offers the name already given.
TEST_F(TutorialViewsSceneTest, AnIntroductionLeftMidwayStartsAgainOnTheNextLaunchWithTheNameKept) {
  using S = tutorials::IntroductionTutorial::TutorialState;
  GameBootstrapper* scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  {
    Game& game = *scene->Model()->Game();
    auto* introduction = dynamic_cast<tutorials::IntroductionTutorial*>(game.TutorialManager().ActiveTutorial());
    ASSERT_NE(introduction, nullptr);
    fx.Run(8);
    ASSERT_EQ(introduction->State(), S::Dialogue1);
    introduction->Continue();
    fx.Step();
    ASSERT_TRUE(game.PopupManager().IsPopupRequested<app::NameInputPopupRequest>());
    introduction->SetPlayerName("Robin");
    game.PopupManager().CloseAllPopups(true);
    ASSERT_EQ(introduction->State(), S::Dialogue2);
  }

  Reboot();
  fx.logs.Clear();
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  Game& game = *scene->Model()->Game();
  auto* introduction = dynamic_cast<tutorials::IntroductionTutorial*>(game.TutorialManager().ActiveTutorial());
  ASSERT_NE(introduction, nullptr);
  EXPECT_EQ(introduction->State(), S::Start);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Log, "TutorialRestarted(Introduction"));
  EXPECT_EQ(scene->_hudRegionUpdater->CurrentFlags(), app::HUDRegionFlags::All);
  fx.Run(8);
  ASSERT_EQ(introduction->State(), S::Dialogue1);
  introduction->Continue();
  fx.Step();
  auto request = std::dynamic_pointer_cast<app::NameInputPopupRequest>(game.PopupManager().TopPopupRequest());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->CurrentName(), "Robin");
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
