// A park building's view over a real building on the park tests' island: its life cycle drawn
// through the state changes, grey mode, and the release of a view before its building.
#include "views/buildings/tarn_building_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../buildings/modules/levelled_building_fixture.h"
#include "buildings/facility_building.h"
#include "host/ui/canvas.h"
#include "views/buildings/park_building_views.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "views/view_test_doubles.h"

namespace fernwake::views {
namespace {

using buildings::BuildingState;
using T = GridTileIconType;

using ParkViewModes = testing::ScriptedGameplayModes;

class TARNBuildingViewTest : public buildings::testing::ParkTest {
 protected:
  void SetUp() override {
    UseParkBalance(buildings::testing::ParkBalance() +
                   buildings::testing::LevelledRecords({buildings::testing::LevelLines{}, buildings::testing::LevelLines{}}));
    ui::UpgradeBuildingModuleView::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    for (auto [type, kind] : {std::pair{T::Demolish, "ButtonGridTileIcon"}, std::pair{T::MissingRoad, "ButtonGridTileIcon"},
                              std::pair{T::OpeningBanner, "OpeningBannerGridTileIcon"}, std::pair{T::UpgradeArrow, "GridTileIcon"},
                              std::pair{T::BuildingUpgradeReady, "ButtonGridTileIcon"},
                              std::pair{T::BuildingTimedUpgradeAvailable, "ButtonGridTileIcon"},
                              std::pair{T::BuildingMaxLevel, "ButtonGridTileIcon"}}) {
      icons.Assets().emplace_back(
          type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), 5, nullptr));
    }
    icons.Initialize();
    overlayTemplates.Assets().emplace_back(OverlayType::Progress,
                                           overlay_templates::MakeOverlayTemplate("ProgressOverlay", "Progress", nullptr));
    overlayTemplates.Initialize();
    sorter = &canvas.Add<OverlayLinkSorter>();
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, sorter});
    deps = std::make_unique<GridObjectViewDependencies>(GridObjectViewDependencies::Fields{
        .Timing = &timing, .OverlayManager = overlays, .GameplayModeManager = &modes});
    Pass(0);
  }
  void TearDown() override {
    if (viewParent) host::DestroyNow(*viewParent);
    host::DestroyNow(canvasRoot);
    GridTileIconAssetCollection::ResetForTesting();
    OverlayAssetCollection::ResetForTesting();
    ui::UpgradeBuildingModuleView::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    ParkTest::TearDown();
  }
  TARNBuildingView& ViewOf(buildings::TARNBuilding& building) {
    viewParent = &host::GameObject::Create("Views");
    GridObjectView* made = objectViews.Factory().InstantiateBuildingView(building, *viewParent);
    auto* view = dynamic_cast<TARNBuildingView*>(made);
    EXPECT_NE(nullptr, view);
    view->Initialize(building, *deps);
    return *view;
  }
  bool Showing(TARNBuildingView& view, T type) { return view.IconManager()->IsShowingIcon(type); }
  // A placed building brought into the state the way the game brings it there.
  buildings::TARNBuilding& InState(BuildingState state, foundation::GridIndex index = {3, 3}) {
    buildings::TARNBuilding& building = Place("plot", index);
    if (state == BuildingState::Constructing) {
      building.StartConstructing(false);
      // The construction routine takes its first step on a frame.
      for (int i = 0; i < 3 && building.State() != state; ++i) Pass(0);
    } else {
      building.StartConstructing(true);
      if (state != BuildingState::WaitingForConstructionFinish) building.FinishConstruction();
      if (state == BuildingState::Demolishing) building.StartDemolishing();
    }
    EXPECT_EQ(state, building.State());
    ClosePopups();
    return building;
  }
  void DropView() {
    host::DestroyNow(*viewParent);
    viewParent = nullptr;
  }

  GridTileIconAssetCollection icons;
  OverlayAssetCollection overlayTemplates;
  ParkViewModes modes;
  // The park tests' host runs the frames; the overlays sit on a canvas of their own.
  host::GameObject& canvasRoot = testing::MakeTestCanvas();
  host::GameObject& canvas = testing::MakeTestElement("OverlayCanvas", canvasRoot);
  OverlayLinkSorter* sorter = nullptr;
  OverlayManager* overlays = nullptr;
  std::unique_ptr<GridObjectViewDependencies> deps;
  GridObjectViews objectViews;
  host::GameObject* viewParent = nullptr;
};

TEST_F(TARNBuildingViewTest, EachStateAndModeShowsItsYardBarBannerAndDemolishIcon) {
  struct Case {
    BuildingState state;
    island::GamePlayMode mode;
    bool yard, bar, banner, demolish;
  };
  using M = island::GamePlayMode;
  const Case cases[] = {
      {BuildingState::Constructing, M::Normal, true, true, false, false},
      {BuildingState::Constructing, M::BuildMode, true, false, false, false},
      {BuildingState::WaitingForConstructionFinish, M::Normal, false, false, true, false},
      {BuildingState::Normal, M::Normal, false, false, false, false},
      {BuildingState::Demolishing, M::Normal, false, false, false, true},
      {BuildingState::Demolishing, M::BuildMode, false, false, false, true},
  };
  const foundation::GridIndex cells[] = {{3, 3}, {4, 4}, {5, 5}, {3, 5}, {5, 3}, {4, 6}};
  size_t next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(foundation::EnumExtensions::EnumName(c.state)) + " in mode " +
                 std::to_string(static_cast<int>(c.mode)));
    modes.mode = c.mode;
    buildings::TARNBuilding& plot = InState(c.state, cells[next++]);
    TARNBuildingView& view = ViewOf(plot);
    EXPECT_EQ(c.yard, view.ConstructionYard() != nullptr);
    EXPECT_EQ(c.bar, view.ConstructionProgressOverlay() != nullptr);
    EXPECT_EQ(c.banner, Showing(view, T::OpeningBanner));
    EXPECT_EQ(c.demolish, Showing(view, T::Demolish));
    if (c.yard) {
      // The site stands in for the building: the building's own sprites and collider are off.
      EXPECT_TRUE(view.ConstructionYard()->gameObject().activeSelf());
      EXPECT_TRUE(!view.Group()->SpriteRenderer()->enabled);
      EXPECT_FALSE(view.Collider() != nullptr && view.Collider()->enabled());
    }
    DropView();
  }
}

TEST_F(TARNBuildingViewTest, ALifeCycleTogglesEachPartOnceAndLeavesTheBuildingDrawn) {
  buildings::TARNBuilding& plot = InState(BuildingState::Constructing);
  TARNBuildingView& view = ViewOf(plot);
  ASSERT_NE(nullptr, view.ConstructionYard());
  // Entering build mode takes the bar away; leaving it brings it back.
  modes.Set(island::GamePlayMode::BuildMode);
  EXPECT_EQ(nullptr, view.ConstructionProgressOverlay());
  modes.Set(island::GamePlayMode::Normal);
  EXPECT_NE(nullptr, view.ConstructionProgressOverlay());
  // Hiding the tiles hides the yard; showing them shows the yard, not the building.
  IsometricGridView::SetTilesHidden(true);
  EXPECT_FALSE(view.ConstructionYard()->gameObject().activeSelf());
  IsometricGridView::SetTilesHidden(false);
  EXPECT_TRUE(view.ConstructionYard()->gameObject().activeSelf());
  EXPECT_TRUE(!view.Group()->SpriteRenderer()->enabled);

  Pass(61);
  ASSERT_EQ(BuildingState::WaitingForConstructionFinish, plot.State());
  EXPECT_EQ(nullptr, view.ConstructionYard());
  EXPECT_EQ(nullptr, view.ConstructionProgressOverlay());
  GridTileIcon* banner = view.IconManager()->GetIcon(T::OpeningBanner);
  ASSERT_NE(nullptr, dynamic_cast<OpeningBannerGridTileIcon*>(banner));
  // A second state event keeps the same banner.
  plot.SetWaitingForConstructionFinishState();
  EXPECT_EQ(banner, view.IconManager()->GetIcon(T::OpeningBanner));
  // The banner's tap presses the building: the finishing tap.
  dynamic_cast<ButtonGridTileIcon*>(banner)->OnClicked();
  EXPECT_EQ(BuildingState::Normal, plot.State());
  EXPECT_FALSE(Showing(view, T::OpeningBanner));
  EXPECT_FALSE(!view.Group()->SpriteRenderer()->enabled);
  ASSERT_NE(nullptr, view.Collider());
  EXPECT_TRUE(view.Collider()->enabled());
}

TEST_F(TARNBuildingViewTest, GreyingTwiceRemembersTheEarlierMaterialOnce) {
  buildings::TARNBuilding& plot = InState(BuildingState::Normal);
  TARNBuildingView& view = ViewOf(plot);
  int raised = 0;
  view.BuildingGrayModeChangedEvent.Subscribe([&raised] { ++raised; });
  const std::shared_ptr<host::Material> before = view.Group()->SpriteRenderer()->sharedMaterial();
  view.SetBuildingGray(true);
  view.SetBuildingGray(true);
  EXPECT_EQ(1, raised);
  EXPECT_EQ(before, view.RememberedMaterial());
  view.SetBuildingGray(false);
  view.SetBuildingGray(false);
  EXPECT_EQ(2, raised);
  EXPECT_EQ(before, view.Group()->SpriteRenderer()->sharedMaterial());
}

TEST_F(TARNBuildingViewTest, AViewDestroyedBeforeItsBuildingHearsNoMoreOfIt) {
  buildings::TARNBuilding& plot = InState(BuildingState::Constructing);
  ViewOf(plot);
  DropView();
  // Under the sanitizers: each event raised after the view went reaches nothing.
  plot.SetWaitingForConstructionFinishState();
  plot.SetNormalState();
  modes.Set(island::GamePlayMode::BuildMode);
  plot.ConstructionFinishedEvent.Raise();
  SUCCEED();
}

TEST_F(TARNBuildingViewTest, TheMissingRoadIconShowsOnlyOverANormalUnconnectedBuilding) {
  buildings::TARNBuilding& plot = InState(BuildingState::Normal);
  TARNBuildingView& view = ViewOf(plot);
  ASSERT_NE(nullptr, plot.RoadModule());
  ASSERT_FALSE(plot.RoadModule()->HasRoad());
  ASSERT_TRUE(Showing(view, T::MissingRoad));
  // Its tap asks for roads.
  const size_t before = opened.size();
  dynamic_cast<ButtonGridTileIcon*>(view.IconManager()->GetIcon(T::MissingRoad))->OnClicked();
  EXPECT_EQ(before + 1, opened.size());
  ClosePopups();
  // A road beside it takes the icon away, and taking the road brings it back.
  island::IslandRoad* road = Road({4, 3});
  ASSERT_NE(nullptr, road);
  EXPECT_FALSE(Showing(view, T::MissingRoad));
  island->RemoveRoad(*road);
  EXPECT_TRUE(Showing(view, T::MissingRoad));
  // Outside Normal it goes, though no road came.
  plot.StartDemolishing();
  EXPECT_FALSE(Showing(view, T::MissingRoad));
  EXPECT_TRUE(Showing(view, T::Demolish));
}

// A facility of two levels bought and placed the way the game does it.
class FacilityViewTest : public TARNBuildingViewTest {
 protected:
  buildings::FacilityBuilding& PlaceShop() {
    const auto& record = dynamic_cast<const app::FacilityBuildingProperties&>(Record("shop"));
    std::unique_ptr<island::IslandBuilding> made = std::make_unique<buildings::FacilityBuilding>(
        persistence::StorageDictionary{}, record, *dependencies, foundation::GridIndex{4, 4},
        foundation::BuildingObtainSource::ShopPurchase);
    made->InitializeState();
    auto& shop = static_cast<buildings::FacilityBuilding&>(*made);
    EXPECT_TRUE(island->PlaceBuilding(made, {4, 4}, false));
    shop.StartConstructing(true);
    shop.FinishConstruction();
    ClosePopups();
    return shop;
  }
  void Fund(const char* currencies) {
    world->gameState->EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  std::vector<T> UpgradeIcons(TARNBuildingView& view) {
    std::vector<T> shown;
    for (T type : {T::UpgradeArrow, T::BuildingUpgradeReady, T::BuildingTimedUpgradeAvailable, T::BuildingMaxLevel}) {
      if (Showing(view, type)) shown.push_back(type);
    }
    return shown;
  }
};

TEST_F(FacilityViewTest, UpgradeIconsFollowTheUpgradeStateBalanceAndSwitch) {
  buildings::FacilityBuilding& shop = PlaceShop();
  TARNBuildingView& view = ViewOf(shop);
  ASSERT_EQ(typeid(FacilityBuildingView), typeid(view));
  buildings::UpgradeBuildingModule& upgrade = shop.UpgradeModule();
  using V = std::vector<T>;
  // Idle with the switch off: nothing, however rich.
  Fund("Cash,1000");
  EXPECT_EQ(V{}, UpgradeIcons(view));
  // The switch on: the affordable timed upgrade shows; off again, it goes.
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
  EXPECT_EQ(V{T::BuildingTimedUpgradeAvailable}, UpgradeIcons(view));
  UpgradeBuildingModuleView::ToggleUpgradeIcons(false);
  EXPECT_EQ(V{}, UpgradeIcons(view));
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);

  // Upgrading: the arrow with the timer, in Normal mode only.
  bool started = false;
  upgrade.StartUpgrade(upgrade.TimedUpgradeCost(), nullptr, [&started] { started = true; });
  ASSERT_TRUE(started);
  ASSERT_EQ(island::UpgradeState::Upgrading, upgrade.UpgradeState());
  EXPECT_EQ(V{T::UpgradeArrow}, UpgradeIcons(view));
  modes.Set(island::GamePlayMode::BuildMode);
  EXPECT_EQ(V{}, UpgradeIcons(view));
  modes.Set(island::GamePlayMode::Normal);
  EXPECT_EQ(V{T::UpgradeArrow}, UpgradeIcons(view));

  // The timer ends: the ready icon, whose tap finishes the upgrade at the last level.
  Pass(61);
  ASSERT_EQ(island::UpgradeState::WaitingForUpgradeFinish, upgrade.UpgradeState());
  EXPECT_EQ(V{T::BuildingUpgradeReady}, UpgradeIcons(view));
  dynamic_cast<ButtonGridTileIcon*>(view.IconManager()->GetIcon(T::BuildingUpgradeReady))->OnClicked();
  ClosePopups();
  ASSERT_TRUE(upgrade.IsMaxLevel());
  EXPECT_EQ(V{T::BuildingMaxLevel}, UpgradeIcons(view));
  UpgradeBuildingModuleView::ToggleUpgradeIcons(false);
  EXPECT_EQ(V{}, UpgradeIcons(view));
}

TEST_F(FacilityViewTest, AFacilityViewDestroyedBeforeItsBuildingHearsNothingMore) {
  buildings::FacilityBuilding& shop = PlaceShop();
  ViewOf(shop);
  DropView();
  // Under the sanitizers: the switch, the balance, the mode and the upgrade reach no view.
  UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
  Fund("Cash,1000");
  modes.Set(island::GamePlayMode::BuildMode);
  bool started = false;
  shop.UpgradeModule().StartUpgrade(shop.UpgradeModule().TimedUpgradeCost(), nullptr, [&started] { started = true; });
  EXPECT_TRUE(started);
}

// Both timer bars of a building (its construction and its upgrade) stand over its picture: their
// link measures the outline the building's icons sit on, without an error.
TEST_F(FacilityViewTest, TimerBarsStandOverThePictureOfTheBuilding) {
  struct Case {
    const char* name;
    bool upgrade;
  };
  for (const Case& c : {Case{"construction", false}, Case{"upgrade", true}}) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    buildings::TARNBuilding* building = nullptr;
    if (c.upgrade) {
      buildings::FacilityBuilding& shop = PlaceShop();
      Fund("Cash,1000");
      bool started = false;
      shop.UpgradeModule().StartUpgrade(shop.UpgradeModule().TimedUpgradeCost(), nullptr, [&started] { started = true; });
      ASSERT_TRUE(started);
      building = &shop;
    } else {
      building = &InState(BuildingState::Constructing);
    }
    TARNBuildingView& view = ViewOf(*building);
    ASSERT_NE(nullptr, view.Collider());
    std::vector<host::GameObject*> bars;
    for (host::GameObject* holder : canvas.Children()) {
      for (host::GameObject* overlay : holder->Children()) {
        if (overlay->Get<ProgressOverlay>() != nullptr) bars.push_back(holder);
      }
    }
    ASSERT_EQ(1u, bars.size());
    const host::Vector3 at = bars.front()->transform().position();
    const host::Vector3 picture = view.Collider()->bounds().center;
    EXPECT_NEAR(picture.x, at.x, 1e-3);
    EXPECT_NEAR(picture.y, at.y, 1e-3);
    // (This fixture registers no fonts; the bars' labels say so, which is not the link's to answer.)
    for (const std::string& error : logs.Texts(host::LogLevel::Error)) {
      EXPECT_EQ(error.rfind("[OverlayLink]", 0), std::string::npos) << error;
    }
    DropView();
  }
}

TEST_F(TARNBuildingViewTest, KindsGetTheirOwnViewClass) {
  buildings::TARNBuilding& center = Place("center", {6, 3});
  TARNBuildingView& view = ViewOf(center);
  EXPECT_EQ(typeid(BreedingCenterBuildingView), typeid(view));
}

}  // namespace
}  // namespace fernwake::views
