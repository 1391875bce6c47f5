/*
 * Tests the HUD view where level-up sequences, hidden regions, popup handlers and icon switches
 * meet, and the crane bar on its own. Handlers are called directly and put requests into the popup
 * queue, and stepping frames lets the queue drop them again. That closing is an input too, since
 * it can switch the food need icons off. Tile hiding and the food need icons are static switches,
 * so the fixture resets them before and after a test.
 */
#include "views/hud/hud_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/hud_popup_requests.h"
#include "app/popups/settings_popup_requests.h"
#include "host/ui/canvas_group.h"
#include "island/cranes/limited_work_manager.h"
#include "ui/ports/habitats.h"
#include "views/island/isometric_grid_view.h"
#include "hud_level_views_fixture.h"

namespace fernwake::views {
namespace {

using foundation::CurrencyType;

// The level views of the level-view scene under a HUD view with its canvas group; the HUD is bound
// with the queue and the region updater only, so the views keep the binding the scene gave them.
class HUDViewTest : public testing::HudLevelViewsTest {
 protected:
  HUDViewTest() {
    IsometricGridView::ResetTilesHiddenForTesting();
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
    host::GameObject& root = popups::parts::Element("HUD", fx.ui.canvasObject, {1080, 1920});
    group = &root.Add<host::CanvasGroup>();
    hud = &root.Add<HUDView>();
    // The canvas group and the level views are assigned before Initialize, so the HUD has them
    // when it is bound.
    hud->_hudCanvasGroup = group;
    hud->_levelView = &levelView;
    hud->_appealView = &appealView;
    HUDView::Collaborators collaborators;
    collaborators.popupManager = &fx.Manager();
    collaborators.hudRegionUpdater = &fx.hudRegionUpdater;
    hud->Initialize(collaborators);
  }
  ~HUDViewTest() override {
    // The HUD is destroyed at once, while the level views and the popup queue of the base fixture
    // still exist. The static switches are reset after that, when no HUD is left to react.
    host::DestroyNow(hud->gameObject());
    IsometricGridView::ResetTilesHiddenForTesting();
    ui::HabitatFoodNeedsBuildingModuleView::ResetForTesting();
  }
  void CloseTop() {
    // Does nothing on an empty queue, so the frame loop can call it whether or not a popup is up.
    if (auto request = fx.Manager().TopPopupRequest()) fx.Manager().ClosePopup(request, true);
  }
  bool EitherLevelingUp() const { return levelView.IsLevelingUp() || appealView.IsLevelingUp(); }

  host::CanvasGroup* group = nullptr;
  HUDView* hud = nullptr;
};

TEST_F(HUDViewTest, AZooLevelUpEndingDuringAPlayerLevelUpLeavesTheHudNonInteractableUntilBothEnd) {
  // Both currencies are earned before the same frame, so the two sequences overlap from the start.
  // The ASSERTs below stop the test if either one did not begin.
  Earn(CurrencyType::XP, 100);
  Earn(CurrencyType::Appeal, 10);
  fx.Step();
  ASSERT_TRUE(levelView.IsLevelingUp());
  ASSERT_TRUE(appealView.IsLevelingUp());
  EXPECT_FALSE(group->interactable);

  bool sawOneEndBeforeTheOther = false;
  // The limit of 200 frames keeps a sequence that does not end from hanging the test; the check
  // after the loop then fails instead.
  for (int i = 0; i < 200 && EitherLevelingUp(); ++i) {
    if (levelView.IsLevelingUp() != appealView.IsLevelingUp()) sawOneEndBeforeTheOther = true;
    // Checked in each frame of the overlap: with one sequence over and the other running,
    // EitherLevelingUp is still true, so the group must stay non-interactable. A HUD that simply
    // switched the group on at the first end would fail here.
    EXPECT_EQ(group->interactable, !EitherLevelingUp()) << "after " << i << " frames";
    // No popup is left open to hold up the frames that follow.
    CloseTop();
    fx.Step();
  }
  EXPECT_TRUE(sawOneEndBeforeTheOther) << "the fixture must end one sequence while the other runs";
  EXPECT_FALSE(EitherLevelingUp());
  EXPECT_TRUE(group->interactable);
}

TEST_F(HUDViewTest, TheEmployeesBarAndThePhotoToggleStayHiddenForTheWholeGame) {
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(hud->HideRequest()));
  const app::HUDRegionFlags current = fx.hudRegionUpdater.CurrentFlags();
  EXPECT_TRUE(current.Contains(app::HUDRegionType::EmployeesBar));
  EXPECT_TRUE(current.Contains(app::HUDRegionType::PhotoModeToggle));
  // A region outside the HUD's own request stays visible, which shows that the request covers
  // chosen regions and not the whole HUD.
  EXPECT_FALSE(current.Contains(app::HUDRegionType::CurrencyBars));
  // A popup that hides and shows again every region leaves the two hidden.
  app::HUDRegionHideRequest popup(app::HUDRegionHideRequestSource::Popup, app::HUDRegionFlags::All);
  // The popup's request covers the same regions as the HUD's. Taking it back must remove that one
  // request and leave the HUD's in force.
  fx.hudRegionUpdater.RequestHide(popup, false);
  fx.hudRegionUpdater.RequestShow(popup);
  EXPECT_TRUE(fx.hudRegionUpdater.CurrentFlags().Contains(app::HUDRegionType::EmployeesBar));
  EXPECT_TRUE(fx.hudRegionUpdater.CurrentFlags().Contains(app::HUDRegionType::PhotoModeToggle));
}

// The handlers that need no island; those that do ask for nothing while no islands manager is bound.
// These popups have no view in this scene, so each request leaves the queue again: the test reads
// what was requested.
TEST_F(HUDViewTest, ButtonHandlersRequestTheirPopups) {
  std::vector<std::string> requested;
  fx.Manager().PopupClosedEvent.Subscribe(host::Event<std::shared_ptr<app::PopupRequest>, bool>::Handler(
      [&](std::shared_ptr<app::PopupRequest> request, bool) { requested.emplace_back(request->PopupType().Key()); }));
  struct Case {
    const char* name;
    void (HUDView::*handler)();
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"settings", &HUDView::OnSettingsClicked, {"SettingsPopup"}},
      {"social", &HUDView::OnSocialClicked, {"GenericPopup"}},
      {"feed mode", &HUDView::OnFeedModeClicked, {"FeedModePopup"}},
      {"premium shop", &HUDView::OnPremiumShopClicked, {"PremiumShopPopup"}},
      {"roads without an island", &HUDView::OnRoadsClicked, {}},
      {"entrance without an island", &HUDView::OnShowEntrancePopupClicked, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, since the subscription stays in place through the loop and keeps
    // adding to the same list.
    requested.clear();
    (hud->*c.handler)();
    fx.Step(3);
    EXPECT_EQ(requested, c.expected);
  }
}

TEST_F(HUDViewTest, ClosingTheFeedModePopupSwitchesTheFoodNeedIconsOffAndOtherPopupsDoNot) {
  ui::HabitatFoodNeedsBuildingModuleView::ToggleNeedsIcons(true);
  // The settings popup runs through the queue first as a control: the icons are still on after it,
  // so the later change can be put down to the feed mode popup.
  hud->OnSettingsClicked();
  fx.Step(3);
  EXPECT_TRUE(ui::HabitatFoodNeedsBuildingModuleView::NeedsIconsActive());
  hud->OnFeedModeClicked();
  fx.Step(3);
  EXPECT_FALSE(ui::HabitatFoodNeedsBuildingModuleView::NeedsIconsActive());
}

TEST_F(HUDViewTest, TheMagnifyingGlassHandlerAndToggleFlipTheSameSwitch) {
  host::GameObject& object = popups::parts::Element("Magnifier", fx.ui.canvasObject);
  auto& toggle = object.Add<HUDMagnifyingGlassToggle>();
  toggle._activeObject = &popups::parts::Element("On", object);
  toggle.Initialize();
  // The fixture has reset the switch, so the toggle reads off straight after binding.
  EXPECT_FALSE(toggle._activeObject->activeSelf());
  hud->OnMagnifyingGlassClicked();
  EXPECT_TRUE(IsometricGridView::TilesHidden());
  EXPECT_TRUE(toggle._activeObject->activeSelf()) << "the toggle follows a change made elsewhere";
  toggle.OnToggleClicked();
  EXPECT_FALSE(IsometricGridView::TilesHidden());
  EXPECT_FALSE(toggle._activeObject->activeSelf());
  host::DestroyNow(object);
}

TEST_F(HUDViewTest, WithoutEventStripsNoEventButtonIsHighlighted) {
  // The fixture binds no event strips, and the lookup has to answer null in that case.
  EXPECT_EQ(hud->GetEventButtonMaskTransform(foundation::EventType::ContentPack), nullptr);
}

// Four cranes: the bar reads free/total, follows jobs at once and its total through landings.
TEST_F(HUDViewTest, TheCraneBarShowsFreeOverTotalCranes) {
  island::LimitedWorkManager pool(persistence::StorageDictionary{}, fx.ui.timing, 4);
  host::GameObject& object = popups::parts::Element("CraneBar", fx.ui.canvasObject);
  auto& bar = object.Add<LimitedWorkCurrencyBarHUD>();
  bar._currencyLabel = &popups::parts::Label("Amount", object);
  bar.Initialize(pool);
  EXPECT_EQ(Shown(bar._currencyLabel), "4/4");
  // The job takes one of the four cranes, so 4 - 1 = 3 are free. Its end lies ahead and no frame
  // is stepped, so it holds the crane until FinishTracking.
  pool.StartTracking("job", fx.ui.timing.VIPGameTime() + 60, 1, island::JobClock::VIPGame);
  EXPECT_EQ(Shown(bar._currencyLabel), "3/4");
  pool.FinishTracking("job");
  EXPECT_EQ(Shown(bar._currencyLabel), "4/4") << "at once, without a tween";
  // The test reports the landing to the bar and makes no call on the pool. The landed amount of 1
  // raises both figures, from 4/4 to 5/5.
  bar.FlyingCurrencyFinishedPlaying(nullptr, app::Currency("Crane", 1), false);
  EXPECT_EQ(Shown(bar._currencyLabel), "5/5");
  // Destroyed here because the bar is bound to the local pool, which ends with this scope.
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::views
