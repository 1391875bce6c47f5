/*
 * Tests a popup whose frames lead either to a shop tab or to a facility that can be upgraded, and
 * its hold on the full frame rate while open. The fixture places burger stands with a chosen level
 * and upgrade state on the park, so the tests control what the facility search finds. Clicks are
 * judged by the popup requests they leave in the queue. The frame rate limiter is shared static
 * state, so it is reset around each test.
 */
#include "views/habitats/xp_info_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/popups/hud_popup_requests.h"
#include "app/services/fps_limiter.h"
#include "buildings/building_popup_request.h"
#include "buildings/facility_building.h"
#include "host/loop/host.h"
#include "views/habitats/needs_popup_fixture.h"

namespace fernwake::views::testing {
namespace {

class XPInfoPopupTest : public NeedsPopupTest {
 protected:
  void SetUp() override {
    app::FPSLimiter::ResetForTesting();
    NeedsPopupTest::SetUp();
  }
  // The base teardown goes first, so whatever it does to the limiter is wiped by the reset and
  // cannot reach the next test.
  void TearDown() override {
    NeedsPopupTest::TearDown();
    app::FPSLimiter::ResetForTesting();
  }
  // A burger stand at that level (0: its top) and upgrade state.
  buildings::FacilityBuilding& PlaceStand(int n, int32_t level, island::UpgradeState state) {
    const auto& record = dynamic_cast<const app::FacilityBuildingProperties&>(Record("burgerStand"));
    // Level and state go in through the storage node, so the stand starts as if restored from a
    // save and no real upgrade has to be run.
    persistence::StorageDictionary node, upgrade;
    upgrade.Set(buildings::UpgradeBuildingModule::LevelKey, level);
    upgrade.Set(buildings::UpgradeBuildingModule::UpgradeStateKey, static_cast<int32_t>(state));
    node.Set(std::string(buildings::FacilityBuilding::UpgradeModuleKey), upgrade);
    auto& stand = PlaceOnPark<buildings::FacilityBuilding>(
        std::make_unique<buildings::FacilityBuilding>(std::move(node), record, *dependencies, Spot(n),
                                                      foundation::BuildingObtainSource::ShopPurchase),
        Spot(n));
    return stand;
  }
  // TakeGridTile hands over ownership and the reset destroys the stand, so the reference passed in
  // is dangling afterwards.
  void Remove(buildings::FacilityBuilding& stand) { Park().TakeGridTile(stand).reset(); }
  int32_t TopLevel() {
    // The top level is read from a temporary stand. Spot 8 is clear of the low spots the cases
    // use, and the stand is removed so that the search does not find it.
    buildings::FacilityBuilding& probe = PlaceStand(8, 1, island::UpgradeState::Idle);
    const int32_t top = probe.UpgradeModule().MaxLevel();
    Remove(probe);
    return top;
  }
};

TEST_F(XPInfoPopupTest, OnlyAFacilityBelowItsTopThatIsNotUpgradingIsChosen) {
  const int32_t top = TopLevel();
  // With a top level of 1, the level 1 stands below would already be at their top and could not be
  // chosen.
  ASSERT_GT(top, 1);
  struct Stand {
    int32_t level;
    island::UpgradeState state;
  };
  struct Case {
    const char* name;
    std::vector<Stand> stands;
    // Index into stands of the expected facility; nullopt expects a null result. In the last case
    // stand 0 is at its top and is passed over, so index 1 is expected.
    std::optional<size_t> chosen;
  };
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"at its top", {{top, island::UpgradeState::Idle}}, std::nullopt},
      {"upgrading", {{1, island::UpgradeState::WaitingForUpgradeFinish}}, std::nullopt},
      {"the first that can", {{top, island::UpgradeState::Idle}, {1, island::UpgradeState::Idle}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<buildings::FacilityBuilding*> stands;
    for (size_t i = 0; i < c.stands.size(); ++i)
      stands.push_back(&PlaceStand(static_cast<int>(i), c.stands[i].level, c.stands[i].state));
    buildings::FacilityBuilding* found = XPInfoPopup::FindUpgradableFacility(Park());
    EXPECT_EQ(found, c.chosen ? stands[*c.chosen] : nullptr);
    // Without this a stand would stay for the next case, which fills the spots from 0 again and
    // expects just its own stands.
    for (buildings::FacilityBuilding* stand : stands) Remove(*stand);
  }
}

TEST_F(XPInfoPopupTest, FramesLeadToTheShopOrToAnUpgradableFacility) {
  auto& popup = MakePopup<XPInfoPopup>();
  const auto show = [&] { popup.OpenPopup(std::make_shared<app::XPInfoPopupRequest>()); };
  // The shop's tab each frame asks for (the shop's requests wait behind each other in the queue).
  const auto shopTab = [&](XPInfoFrameType type) -> std::optional<foundation::BuildingType> {
    show();
    EXPECT_TRUE(popup.HoldsFrameRate());
    popup.OnFrameClicked(type);
    auto shops = Opened<app::ShopPopupRequest>();
    // Closing empties the queue, so the next call counts its own request alone. Anything but
    // exactly one shop request gives nullopt and fails the comparison.
    ClosePopups();
    if (shops.size() != 1) return std::nullopt;
    return shops.front()->Tab();
  };
  EXPECT_EQ(shopTab(XPInfoFrameType::BuildHabitats), foundation::BuildingType::Habitat);
  EXPECT_EQ(shopTab(XPInfoFrameType::BuildFacilities), foundation::BuildingType::Commercial);
  EXPECT_EQ(shopTab(XPInfoFrameType::UpgradeFacilities), foundation::BuildingType::Commercial) << "no facility";

  // The same frame that fell back to the Commercial tab on an empty park now has a facility to
  // lead to.
  buildings::FacilityBuilding& stand = PlaceStand(0, 1, island::UpgradeState::Idle);
  std::vector<float> scrolls;
  Park().CameraOperator().ScrollToEvent.Subscribe(
      [&scrolls](foundation::GridPoint, float duration) { scrolls.push_back(duration); });
  show();
  popup.OnFrameClicked(XPInfoFrameType::UpgradeFacilities);
  auto buildingPopups = Opened<buildings::BuildingPopupRequest>();
  ASSERT_EQ(buildingPopups.size(), 1u);
  EXPECT_EQ(buildingPopups[0]->Building(), &stand);
  EXPECT_FALSE(buildingPopups[0]->HideBuyButtons());
  EXPECT_FALSE(buildingPopups[0]->SelectedTab().has_value());
  // Exactly one camera scroll, lasting 0.6, accompanies the building popup.
  EXPECT_EQ(scrolls, std::vector<float>{0.6f});
  popup.CloseView(true);
  EXPECT_FALSE(popup.HoldsFrameRate());
}

TEST_F(XPInfoPopupTest, TheFrameRateRequestGoesOnceWithThePopup) {
  auto& popup = MakePopup<XPInfoPopup>();
  popup.OpenPopup(std::make_shared<app::XPInfoPopupRequest>());
  ASSERT_TRUE(popup.HoldsFrameRate());
  // Destroyed while open, without CloseView, so destruction itself has to give the frame rate
  // request back.
  host::DestroyNow(popup.gameObject());
  // Drops the pointer to the destroyed object from the fixture's list.
  std::erase(built, &popup.gameObject());
  auto& again = MakePopup<XPInfoPopup>();
  again.OpenPopup(std::make_shared<app::XPInfoPopupRequest>());
  again.CloseView(true);
  // The second close must not release a request again. Had either popup left one behind, the
  // target below would not be the limited rate.
  again.CloseView(true);
  EXPECT_FALSE(again.HoldsFrameRate());
  EXPECT_EQ(::host::Host::Get().TargetFrameRate(), app::FPSLimiter::LimitedFPS()) << "nobody asks for the full rate any more";
}

}  // namespace
}  // namespace fernwake::views::testing
