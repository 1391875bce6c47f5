/*
 * Tests the HUD toggles for the upgrade icons and for photo mode: a tap changes a shared state,
 * and the toggles bound to that state redraw from its change rather than from their own tap. The
 * upgrade state is a static switch on UpgradeBuildingModuleView, while photo mode is an object
 * handed to Initialize. The tests therefore pair two toggles on one state and also cover toggles
 * that outlive their state or were not initialized.
 */
#include "views/hud/hud_toggles.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/scenes/template.h"
#include "ui/ports/buildings.h"
#include "views/economy/economy_popup_fixture.h"
#include "views/hud/hud_fakes.h"

namespace fernwake::views {
namespace {

using testing::AddRegion;
using ui::UpgradeBuildingModuleView;

class HUDTogglesTest : public testing::EconomyPopupTest {
 protected:
  // The switch is static and outlives a test, so it is reset on both sides: a test starts with the
  // icons off and leaves nothing behind for the next one.
  HUDTogglesTest() { UpgradeBuildingModuleView::ResetForTesting(); }
  ~HUDTogglesTest() override { UpgradeBuildingModuleView::ResetForTesting(); }

  template <class T>
  T& Make(const host::Template<T>& source) {
    return host::Instantiate(source, &fx.ui.canvasObject);
  }
  // Reads the object the toggle shows for its on state, which is what the player sees, and not the
  // switch behind it.
  static bool On(const ToggleButton& toggle) { return toggle._activeObject->activeSelf(); }
};

TEST_F(HUDTogglesTest, TwoUpgradeTogglesStayInStepThroughTheSwitchsEvent) {
  auto& first = Make(HUDUpgradeToggle::Template());
  auto& second = Make(HUDUpgradeToggle::Template());
  first.Initialize();
  second.Initialize();
  EXPECT_FALSE(On(first));
  EXPECT_FALSE(On(second));

  first.OnToggleClicked();
  EXPECT_TRUE(UpgradeBuildingModuleView::UpgradeIconsActive());
  EXPECT_TRUE(On(first));
  EXPECT_TRUE(On(second)) << "the other toggle follows the event";

  // Any other writer of the switch moves both.
  UpgradeBuildingModuleView::ToggleUpgradeIcons(false);
  EXPECT_FALSE(On(first));
  EXPECT_FALSE(On(second));

  // A destroyed toggle no longer listens.
  host::Destroy(second.gameObject());
  fx.Step();
  // The second reference is not read after its object is destroyed. Raising the event is the test
  // for it: the event must reach the first toggle without touching the destroyed one.
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
  EXPECT_TRUE(On(first));
}

TEST_F(HUDTogglesTest, TheUpgradeSwitchRaisesOnlyOnAChange) {
  int raised = 0;
  host::EventSubscription<bool> counted(UpgradeBuildingModuleView::ToggleLevelIconEvent(),
                                        [&raised](bool) { ++raised; });
  // The fixture has reset the switch to off, so writing false is no change. Of the two writes of
  // true that follow, the first one counts, which gives 1.
  UpgradeBuildingModuleView::ToggleUpgradeIcons(false);
  EXPECT_EQ(raised, 0);
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
  EXPECT_EQ(raised, 1);
}

TEST_F(HUDTogglesTest, PhotoModeTogglesFollowTheViewAndADisabledOneStaysHiddenAndOff) {
  testing::FakePhotoMode photoMode;
  auto& hud = Make(HUDPhotoModeToggle::Template());
  AddRegion(fx.hudRegionUpdater, app::HUDRegionType::PhotoModeToggle, hud);
  auto& inPopup = Make(PhotoModeToggle::Template());
  hud.Initialize(photoMode, fx.hudRegionUpdater);
  inPopup.Initialize(photoMode);
  // With photo mode enabled the toggle's own hide request stays inactive, the counterpart of the
  // disabled case below.
  EXPECT_FALSE(fx.hudRegionUpdater.IsActive(hud.HideRequest()));

  hud.OnToggleClicked();
  EXPECT_TRUE(photoMode.Active);
  EXPECT_TRUE(On(hud));
  EXPECT_TRUE(On(inPopup));
  inPopup.OnToggleClicked();
  EXPECT_FALSE(On(hud));
  EXPECT_FALSE(On(inPopup));

  // Photo mode not enabled: the HUD toggle hides for good and follows nothing; a tap changes nothing.
  testing::FakePhotoMode disabled;
  // Has to be set before Initialize, where the toggle puts in its hide request.
  disabled.Enabled = false;
  auto& off = Make(HUDPhotoModeToggle::Template());
  AddRegion(fx.hudRegionUpdater, app::HUDRegionType::PhotoModeToggle, off);
  off.Initialize(disabled, fx.hudRegionUpdater);
  EXPECT_TRUE(fx.hudRegionUpdater.IsActive(off.HideRequest()));
  off.OnToggleClicked();
  EXPECT_EQ(disabled.Toggles, 0);
  EXPECT_FALSE(On(off));
}

TEST_F(HUDTogglesTest, ATogglesViewMayGoFirstAndOneNeverInitializedIsDestroyedWithoutError) {
  auto photoMode = std::make_unique<testing::FakePhotoMode>();
  auto& toggle = Make(PhotoModeToggle::Template());
  toggle.Initialize(*photoMode);
  // The photo mode object goes while the toggle still exists. The tap that follows must neither
  // reach the destroyed object nor light the toggle.
  photoMode.reset();
  toggle.OnToggleClicked();
  EXPECT_FALSE(On(toggle));

  auto& never = Make(PhotoModeToggle::Template());
  // Tapped without Initialize, so there is no photo mode to switch and the toggle has to stay off.
  never.OnToggleClicked();
  EXPECT_FALSE(On(never));
  host::Destroy(toggle.gameObject());
  host::Destroy(never.gameObject());
  fx.Step();
}

}  // namespace
}  // namespace fernwake::views
