/*
 * Runs a tutorial manager with fake tutorials and checks when a tutorial's view is drawn, which
 * tutorial it is bound to and what it holds. Start builds the manager and binds the manager view,
 * Begin lets one tutorial start, and the fakes then step, finish or quit. These events reach the
 * view, whose Show draws the arrow and the dialog and takes a HUD and an input request. Two
 * tutorial types share the one step view, so the order of stop, start and finish matters.
 */
#include "views/tutorials/tutorial_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "tutorial_views_fixture.h"

namespace fernwake::views {
namespace {

using foundation::TutorialType;
using T = foundation::TutorialType;

class TutorialViewTest : public testing::TutorialViewsTest {};

TEST_F(TutorialViewTest, TheStepIsDrawnOnlyWhileEveryConditionHolds) {
  struct Case {
    const char* name;
    std::function<void()> spoil;  // none: all conditions hold
    std::function<void()> mend;
  };
  const Case cases[] = {
      {"all hold", nullptr, nullptr},
      {"a dialog is active",
       [this] {
         // Setting the flag first lets the event's handlers see the new state. Spoiling raises
         // Changed and mending raises Updated, so the view has to react to both.
         fx.dialogs.Active = true;
         fx.dialogs.Changed.Raise();
       },
       [this] {
         fx.dialogs.Active = false;
         fx.dialogs.Updated.Raise();
       }},
      {"another island's view is shown", [this] { islandsView.Switch(&otherIsland); },
       [this] { islandsView.Switch(&playerIsland); }},
      {"no island view", [this] { islandsView.Switch(nullptr); },
       [this] { islandsView.Switch(&playerIsland); }},
      {"the tutorial is completed", [this] {
         // Quitting completes the tutorial; the step raised afterwards must not draw it again.
         Fake(T::BuildHabitatIntroduction).Quit();
         Fake(T::BuildHabitatIntroduction).Step(2);
       },
       nullptr},
      {"a level-up waits on the HUD",
       [this] {
         // The earned XP goes into the world's game state, which the loop itself does not reset,
         // so this case stands last.
         world->gameState->EarnCurrencies(app::Currency("XP", 150), foundation::CurrenciesEarnedReason::CheatMenu);
         Fake(T::BuildHabitatIntroduction).Step(2);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh storage, so that a tutorial completed in an earlier case can begin again.
    managerNode = tutorials::testing::StorageDictionary{};
    Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
    Begin(T::BuildHabitatIntroduction);
    ASSERT_TRUE(ArrowDrawn());
    ASSERT_TRUE(DialogDrawn());
    if (c.spoil) {
      c.spoil();
      // ArrowDrawn steps no frame while DialogDrawn steps ten. Asked first, the arrow must have
      // gone at once, while the dialog has time for its animation.
      EXPECT_FALSE(ArrowDrawn());
      EXPECT_FALSE(DialogDrawn());
    }
    if (c.mend) {
      c.mend();
      EXPECT_TRUE(ArrowDrawn());
      EXPECT_TRUE(DialogDrawn());
    }
    // Unbinds the shared step view for the next case and, after the last one, for the checks below
    // the loop.
    stepView.Deinitialize();
  }
  // Unbound, nothing is drawn at all.
  EXPECT_FALSE(stepView.IsBound());
  EXPECT_FALSE(ArrowDrawn());
}

TEST_F(TutorialViewTest, ATutorialStartedBeforeTheManagerViewIsBoundGetsItsView) {
  // Start would set this to false and bind the view at once; with it true, Make already starts the
  // tutorial while no view is bound.
  setups[T::BuildHabitatIntroduction].canBegin = true;
  tutorials::TutorialManager& m = Make({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  ASSERT_TRUE(m.HasActiveTutorial());
  EXPECT_FALSE(stepView.IsBound());
  Bind(m);
  EXPECT_EQ(stepView.BoundTutorial(), m.ActiveTutorial());
  EXPECT_TRUE(ArrowDrawn());
}

TEST_F(TutorialViewTest, TheNextTutorialOfASharedViewStaysVisibleAfterThePreviousOneFinishes) {
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  Fake(T::BuildFirstHabitat).canBegin = true;
  ASSERT_EQ(stepView.BoundTutorial(), &Fake(T::BuildHabitatIntroduction));
  // stopped (intro), started (first habitat, same view), finished (intro).
  Fake(T::BuildHabitatIntroduction).Finish();
  // The finish of the first tutorial arrives when the view already belongs to the second; acting
  // on it would hide the new step.
  EXPECT_EQ(stepView.BoundTutorial(), &Fake(T::BuildFirstHabitat));
  EXPECT_TRUE(ArrowDrawn());
  EXPECT_TRUE(DialogDrawn());
  // Its own finish lets the view go.
  Fake(T::BuildFirstHabitat).Finish();
  EXPECT_FALSE(stepView.IsBound());
  EXPECT_FALSE(ArrowDrawn());
}

TEST_F(TutorialViewTest, AViewThatForgetsItsRequestsStillGivesTheHudAndTheIslandBack) {
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  // Every step redraws with the same requests: each is held once.
  for (int step = 1; step <= 3; ++step) Fake(T::BuildHabitatIntroduction).Step(step);
  EXPECT_EQ(fx.hudRegionUpdater.ActiveRequestCount(), 1u);
  EXPECT_EQ(inputHandler.OpenRequests().size(), 1u);
  EXPECT_TRUE(fx.hudRegionUpdater.CurrentFlags().Contains(stepView.hudRequest.Flags(), uint64_t{1} << 3));

  Fake(T::BuildHabitatIntroduction).Finish();
  EXPECT_FALSE(HudHeld());
  EXPECT_FALSE(InputHeld());

  // And when the view goes with the scene while bound.
  Begin(T::BuildFirstHabitat);
  ASSERT_TRUE(InputHeld());
  // The tutorial neither stops nor finishes here, so the release has to come from the view's own
  // destruction.
  host::DestroyNow(stepView.gameObject());
  EXPECT_FALSE(HudHeld());
  EXPECT_FALSE(InputHeld());
}

TEST_F(TutorialViewTest, AnotherHudRequestReleasesTheHeldOneFirst) {
  // Show takes one of two requests with different region bits, 1 << 2 or 1 << 4, and Redraw
  // repeats the visibility update without a tutorial step.
  struct SwitchingView final : public TutorialView<tutorials::testing::FakeTutorial> {
    app::HUDRegionHideRequest first{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags(uint64_t{1} << 2)};
    app::HUDRegionHideRequest second{app::HUDRegionHideRequestSource::Tutorial, app::HUDRegionFlags(uint64_t{1} << 4)};
    bool useSecond = false;
    void Show() override { HideHudRegion(useSecond ? second : first, true); }
    void Redraw() { UpdateTutorialVisibility(); }
  };
  auto& view = host::GameObject::Create("Switching").Add<SwitchingView>();
  // Replaces the step view before the tutorial begins, so the tutorial binds to this one.
  managerView._tutorialViews[T::BuildHabitatIntroduction] = &view;
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(view.first));
  view.useSecond = true;
  view.Redraw();
  EXPECT_FALSE(fx.hudRegionUpdater.IsActive(view.first));
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(view.second));
  EXPECT_EQ(fx.hudRegionUpdater.ActiveRequestCount(), 1u);
  host::DestroyNow(view.gameObject());
  EXPECT_EQ(fx.hudRegionUpdater.ActiveRequestCount(), 0u);
}

TEST_F(TutorialViewTest, APopupHidesAViewThatNeedsNoneAndTheStepComesBackWhenItCloses) {
  stepView.needsNoPopup = true;
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  ASSERT_TRUE(ArrowDrawn());
  auto request = popups::testing::Request("over the step");
  fx.Manager().RequestSinglePopup(request);
  // No tutorial step is raised here or after the closing, so the view has to follow the popup by
  // itself within these frames.
  fx.Step(5);
  ASSERT_TRUE(fx.view.IsShowingPopup());
  EXPECT_FALSE(ArrowDrawn());
  fx.Manager().ClosePopup(request, true);
  fx.Step(5);
  EXPECT_TRUE(ArrowDrawn());
}

TEST_F(TutorialViewTest, ATypeWithoutAViewIsLoggedAndChangesNothing) {
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat, T::BuildHabitatRoad});
  // Erased after the manager view is bound, so the lookup fails both when the tutorial starts and
  // when it stops, each with its own warning.
  managerView._tutorialViews.erase(T::BuildHabitatIntroduction);
  Begin(T::BuildHabitatIntroduction);
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Warning, "There is no view to initialize for BuildHabitatIntroduction"));
  Fake(T::BuildHabitatIntroduction).DoStop();
  EXPECT_TRUE(fx.ui.fx.logs.Contains(host::LogLevel::Warning, "There is no view to deinitialize for BuildHabitatIntroduction"));
  EXPECT_FALSE(stepView.IsBound());
}

TEST_F(TutorialViewTest, TheQuitConfirmationQuitsOnlyThroughItsGreenButton) {
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  managerView.OnQuitTutorialClicked();
  fx.Step(3);
  auto confirm = std::dynamic_pointer_cast<app::GenericPopupRequest>(fx.Manager().TopPopupRequest());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->AnalyticsScreenName, "tutorial_quit_confirm");
  EXPECT_TRUE(confirm->Dismissable());
  ASSERT_TRUE(confirm->GreenButton && confirm->RedButton);
  EXPECT_FALSE(confirm->RedButton->GetAction());
  // Cancel and dismiss leave the tutorials as they were.
  fx.Manager().ClosePopup(confirm, true);
  EXPECT_FALSE(Fake(T::BuildHabitatIntroduction).IsCompleted());
  EXPECT_TRUE(manager->HasActiveTutorial());
  // The shared pointer keeps the request alive after its popup closed, so its action can still be
  // run in place of a press on the green button.
  confirm->GreenButton->GetAction()();
  EXPECT_TRUE(Fake(T::BuildHabitatIntroduction).IsCompleted());
  EXPECT_FALSE(stepView.IsBound());
  EXPECT_FALSE(InputHeld());
}

TEST_F(TutorialViewTest, ABlockerHidesThePointersButNotTheDialog) {
  Start({T::BuildHabitatIntroduction, T::BuildFirstHabitat});
  Begin(T::BuildHabitatIntroduction);
  int conflict = 0;
  persistence::ITutorialManagerView& port = managerView;
  port.RegisterBlocker(&conflict);
  EXPECT_FALSE(ArrowDrawn());
  EXPECT_TRUE(DialogDrawn());
  // A step while blocked keeps the arrow hidden.
  Fake(T::BuildHabitatIntroduction).Step(2);
  EXPECT_FALSE(ArrowDrawn());
  port.RegisterBlocker(&conflict);
  port.UnregisterBlocker(&conflict);
  // The same owner registered twice, so the arrow stays hidden while the registrations go from 2
  // to 1 and returns only at 0.
  EXPECT_FALSE(ArrowDrawn());
  port.UnregisterBlocker(&conflict);
  EXPECT_TRUE(ArrowDrawn());
}

}  // namespace
}  // namespace fernwake::views
