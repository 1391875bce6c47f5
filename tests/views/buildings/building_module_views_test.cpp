// The module views of the park-building kinds over real buildings of the real grid-tile factory on
// an island whose builder is the real build mode: the icons each module's state asks for, their
// taps, the range underlays while a building is placed, and views gone before their buildings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/water_mode_popup_request.h"
#include "buildings/builder/builder_fixture.h"
#include "buildings/decoration_building.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/modules/levelled_building_fixture.h"
#include "buildings/trash_can_building.h"
#include "habitats/breeding/breeding_manager.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "host/ui/canvas.h"
#include "views/buildings/park_building_views.h"
#include "views/island/icons/grid_tile_icon_kinds.h"
#include "views/island/overlay_templates.h"
#include "shipped_building_art.h"
#include "views/view_test_doubles.h"

namespace fernwake::views {
namespace {

using buildings::BuildingState;
using buildings::testing::LevelLines;
using buildings::testing::RecordText;
using T = GridTileIconType;
using M = island::GamePlayMode;

using ModuleViewModes = testing::ScriptedGameplayModes;

// A live event's reward that the test ends.
class EndingReward final : public buildings::IActionBasedEventReward {
 public:
  // The counter belongs to the spawner, because the reward is owned by the building and may be
  // gone by the time a test looks.
  explicit EndingReward(int* collected) : _collected(collected) {}
  bool IsValid() const override { return true; }
  const app::Currency& Reward() const override { return _reward; }
  // Counts the collection and hands back the amount without paying it into any balance. A change
  // in cash would thus come from the view, which a test below rules out.
  app::Currency Collect() override {
    ++*_collected;
    return _reward;
  }
  void Release() override {}
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  persistence::StorageDictionary Serialize() const override { return {}; }
  // Raises the event by which a reward reports that it has been withdrawn without being collected.
  void End() { RewardSuspendedEvent.Raise(); }

 private:
  app::Currency _reward = app::Currency::CashCurrency(25);
  int* _collected;
};

// Gives a reward for each action, whatever its type. The caller owns the reward; `last` just
// points at the newest one and may be used as long as its building still holds it.
class OneEventRunning final : public buildings::IActionBasedEventRewardSpawner {
 public:
  std::unique_ptr<buildings::IActionBasedEventReward> TrySpawnReward(foundation::ActionType) override {
    auto reward = std::make_unique<EndingReward>(&collected);
    last = reward.get();
    return reward;
  }
  EndingReward* last = nullptr;
  int collected = 0;
};

std::string LevelOf(const std::string& key, const std::string& line) { return key + "." + line + "\n"; }

// Writes one level of a trash can as balance lines, such as "bin.level1.capacity = 3". The xp of 2
// is paid per piece of trash, so emptying a full can of 3 earns 6.
std::string TrashCanLevel(const std::string& can, int level, int range, int capacity) {
  const std::string k = can + ".level" + std::to_string(level) + ".";
  return k + "type = trashCanLevel\n" + k + "range = " + std::to_string(range) + "\n" + k +
         "capacity = " + std::to_string(capacity) + "\n" + k + "appeal = 5\n" + k + "xp = 2\n" + k +
         "instantUpgradeCost = Gold,1\n" + k + "instantUpgradeReward = XP,1\n" + k + "timedUpgradeCost = Cash,1\n" + k +
         "timedUpgradeReward = XP,1\n" + k + "upgradeDurationSeconds = 10\n";
}

// With a cost of 10 and a maximum of 25, a full facility pays for two stacks, 25 to 15 to 5, and
// has too little for a third.
LevelLines Power(const std::string& type, int cost, int maxPower) {
  LevelLines l;
  l.powerType = type;
  l.powerCost = cost;
  l.maxPower = maxPower;
  return l;
}

LevelLines Range(int range) {
  LevelLines l;
  l.range = range;
  return l;
}

// Every record stands without a road, so only the module under test decides its icons.
std::string ModuleViewsBalance() {
  std::string text = buildings::testing::ParkBalance();
  // The shop's three plain levels give the particle test something to climb, and the lounge's
  // range of 2 is what the underlay and employee tests count with.
  text += buildings::testing::LevelledRecords({LevelLines{}, LevelLines{}, LevelLines{}}, {Range(2)});
  text += RecordText("limitedShop", "commercial", "facilityLevel", {Power("Limited", 10, 25)});
  text += RecordText("unlimitedShop", "commercial", "facilityLevel", {Power("Unlimited", 10, 25)});
  // Named as a shipped template, so it is drawn with the shipped coloured block.
  text += RecordText("burgerStand", "commercial", "facilityLevel", {LevelLines{}});
  // The switch is added as one more line for each record, for example "shop.checkForRoad = false",
  // so the records written above need not carry it.
  for (const char* key : {"shop", "lounge", "limitedShop", "unlimitedShop", "burgerStand"}) {
    text += LevelOf(key, "checkForRoad = false");
  }
  // Both durations are 0, so these records take no time to build or to demolish.
  text += buildings::testing::ParkRecord("bin", "trashCan",
                                         "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false");
  text += TrashCanLevel("bin", 1, 1, 3);
  text += buildings::testing::ParkRecord("flowers", "specialDecoration",
                                         "constructionDurationSeconds = 0;demolishDurationSeconds = 0;checkForRoad = false;"
                                         "deteriorationIntervalSeconds = 100;restoreReward = XP,5");
  return text;
}

// Six open blocks of 8 × 8 cells, room for a row of buildings of each case.
island::IslandSetup OpenPark() {
  // 24 × 16 cells make three blocks by two, and the loops below open each of them, so a building
  // can be placed anywhere on the grass.
  island::IslandSetup::Fields f;
  f.Size = {24, 16};
  f.Tiles.assign(24 * 16, foundation::SurfaceType::Grass);
  f.BaseHappiness = 5;
  for (int v = 0; v < 2; ++v) {
    for (int u = 0; u < 3; ++u) f.Expansions.push_back(island::testing::Entry(u, v, true));
  }
  return island::IslandSetup(f);
}

// Each test builds with Build or BuildAs, makes the view with ViewOf and then changes the
// building's modules, expecting the icons to follow without the view being touched. Views lie
// under parents of their own, apart from the buildings, so a test can drop either side first.
class BuildingModuleViewsTest : public buildings::testing::RealBuilderParkTest {
 protected:
  void SetUp() override {
    UseParkWorld(OpenPark(), ModuleViewsBalance());
    // The spawner is put into the dependencies before any building is made, so the reward modules
    // of all buildings in a test share it.
    dependencies->ActionBasedEventRewardSpawner = &events;
    park = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup, RealBuilderServices(), unlocked);
    builder = dynamic_cast<buildings::BuildingBuilder*>(park->BuildingBuilder());
    ASSERT_NE(nullptr, builder);
    // Both states are static and outlive a test, so they are cleared here as well as in TearDown;
    // a test that hid the tiles would otherwise change the next one's icons.
    ui::UpgradeBuildingModuleView::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    // Pairs each icon type with the kind of template it is shown by. The kind decides the class of
    // the icon, and with it which casts in Icon<I>() succeed.
    const std::pair<T, const char*> kinds[] = {
        {T::MissingRoad, "ButtonGridTileIcon"},      {T::Demolish, "ButtonGridTileIcon"},
        {T::NoEmployees, "GridTileIcon"},            {T::NoPower, "ButtonGridTileIcon"},
        {T::MultiTapCollect, "MultiTapCollectGridTileIcon"},
        {T::XYAmount, "XYAmountButtonGridTileIcon"}, {T::NeedsWater, "ButtonGridTileIcon"},
        {T::FlowerWatering, "FlowerWateringGridTileIcon"},
        {T::ActionBasedEventReward, "ActionBasedEventRewardGridTileIcon"},
        {T::BreedingReady, "ButtonGridTileIcon"},    {T::BreedingAvailable, "ButtonGridTileIcon"},
    };
    for (auto [type, kind] : kinds) {
      icons.Assets().emplace_back(
          type, overlay_templates::MakeIconTemplate(kind, std::string(foundation::EnumExtensions::EnumName(type)), 5, nullptr));
    }
    // The collection is filled before it is initialized, so its templates are present when the
    // views ask for them.
    icons.Initialize();
    overlayTemplates.Initialize();
    sorter = &canvas.Add<OverlayLinkSorter>();
    overlays = &canvas.Add<OverlayManager>(OverlayManagerParts{nullptr, sorter});
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    // The services copy the pointers to the grid view, the overlay manager and the builder, so
    // they are put together after those exist.
    Services();
    Pass(0);
  }
  // Views go first, while the buildings, the grid and the canvas they refer to are still there.
  // The static collections are emptied next, and the base fixture comes last.
  void TearDown() override {
    for (host::GameObject* parent : viewParents) host::DestroyNow(*parent);
    viewParents.clear();
    host::DestroyNow(*gridObject);
    host::DestroyNow(canvasRoot);
    GridTileIconAssetCollection::ResetForTesting();
    OverlayAssetCollection::ResetForTesting();
    ui::UpgradeBuildingModuleView::ResetForTesting();
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    RealBuilderParkTest::TearDown();
  }
  // The island goes before the warehouse, and with it the buildings placed on it.
  void DropBuildings() override {
    park.reset();
    warehouse.reset();
  }
  // The object views' services, with the breeding manager when one is given.
  void Services(habitats::BreedingManager* breeding = nullptr) {
    // This replaces the earlier object, and views are given a reference to it, so call it before
    // any view is made.
    deps = std::make_unique<GridObjectViewDependencies>(GridObjectViewDependencies::Fields{
        .Timing = &timing,
        .IsometricGridView = gridView,
        .OverlayManager = overlays,
        .BuildingBuilder = builder,
        .PopupManager = &popups,
        .GameplayModeManager = &modes,
        .BreedingManager = breeding});
  }
  // Made by the factory, placed, and standing in Normal.
  buildings::TARNBuilding& Build(const std::string& key, foundation::GridIndex index) {
    // The building is held here until PlaceBuilding takes it over. The reference is taken before
    // that, because the pointer may be empty afterwards, and it stays good as long as the building
    // stands on the island.
    std::unique_ptr<island::IslandBuilding> made =
        factory->DeserializeBuilding({}, Record(key), index, foundation::BuildingObtainSource::ShopPurchase);
    auto& building = dynamic_cast<buildings::TARNBuilding&>(*made);
    EXPECT_TRUE(park->PlaceBuilding(made, index, false));
    building.StartConstructing(true);
    building.FinishConstruction();
    // Popups that building and finishing may have opened are cleared, so a test that counts popups
    // counts its own.
    ClosePopups();
    return building;
  }
  template <class B>
  B& BuildAs(const std::string& key, foundation::GridIndex index) {
    return dynamic_cast<B&>(Build(key, index));
  }
  // The view the real factory makes for the building; `prepare` may add template parts first.
  TARNBuildingView& ViewOf(buildings::TARNBuilding& building,
                           const std::function<void(TARNBuildingView&)>& prepare = nullptr) {
    // Each view gets a parent of its own, which is remembered so that DropViews or TearDown
    // destroys the view with it.
    viewParents.push_back(&host::GameObject::Create("Views"));
    GridObjectView* made = objectViews.Factory().InstantiateBuildingView(building, *viewParents.back());
    auto* view = dynamic_cast<TARNBuildingView*>(made);
    EXPECT_NE(nullptr, view);
    // This runs between making and initializing, so parts added here are in place when Initialize
    // looks at them.
    if (prepare) prepare(*view);
    view->Initialize(building, *deps);
    return *view;
  }
  // Takes the views away and leaves the buildings standing. The list is cleared so that TearDown
  // does not destroy the same objects twice.
  void DropViews() {
    for (host::GameObject* parent : viewParents) host::DestroyNow(*parent);
    viewParents.clear();
  }
  static bool Showing(const TARNBuildingView& view, T type) { return view.IconManager()->IsShowingIcon(type); }
  template <class I>
  static I* Icon(const TARNBuildingView& view, T type) {
    return dynamic_cast<I*>(view.IconManager()->GetIcon(type));
  }
  void Fund(const char* currencies) {
    world->gameState->EarnCurrencies(app::Currencies::Parse(currencies), foundation::CurrenciesEarnedReason::UnitTest);
  }
  int64_t Balance(const char* name) const { return world->gameState->Balance().GetValue(name); }

  // Declared before the island, so it is destroyed after it: rewards still held by buildings point
  // at its counter.
  OneEventRunning events;
  std::unique_ptr<island::Island> park;
  buildings::BuildingBuilder* builder = nullptr;
  GridTileIconAssetCollection icons;
  OverlayAssetCollection overlayTemplates;
  ModuleViewModes modes;
  host::GameObject& canvasRoot = testing::MakeTestCanvas();
  host::GameObject& canvas = testing::MakeTestElement("OverlayCanvas", canvasRoot);
  OverlayLinkSorter* sorter = nullptr;
  OverlayManager* overlays = nullptr;
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
  std::unique_ptr<GridObjectViewDependencies> deps;
  GridObjectViews objectViews;
  // Holds the parents of the views, and also other objects a test wants destroyed together with
  // them.
  std::vector<host::GameObject*> viewParents;
};

TEST_F(BuildingModuleViewsTest, TheNoPowerIconFollowsThePowerTypeAndTheStock) {
  struct Case {
    const char* key;
    int64_t stacksAdded;
    bool icon;
  };
  const Case cases[] = {
      {"limitedShop", 1, false},   // 15 left: one more stack is paid for
      {"limitedShop", 2, true},    // 5 left, below the cost of 10
      {"unlimitedShop", 3, false}, // below zero, which does not count there
      {"shop", 4, false},          // no power at all
  };
  int u = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " after " + std::to_string(c.stacksAdded) + " stacks");
    auto& facility = BuildAs<buildings::FacilityBuilding>(c.key, {u, 2});
    // Each case gets its own building two cells further along, since the earlier ones stay on the
    // island.
    u += 2;
    TARNBuildingView& view = ViewOf(facility);
    EXPECT_FALSE(Showing(view, T::NoPower)) << "a new facility starts full";
    // Starting from 25, one stack leaves 15, two leave 5 and three leave -5. The view already
    // exists, so the icon has to follow the module's change.
    facility.GetPowerModule().OnStacksAdded(c.stacksAdded);
    EXPECT_EQ(c.icon, Showing(view, T::NoPower));
    EXPECT_EQ(c.icon, facility.GetPowerModule().IsSuspended());
    if (c.icon) {
      // Outside Normal it goes; a refill takes it away for good.
      facility.StartDemolishing();
      EXPECT_FALSE(Showing(view, T::NoPower));
      facility.SetNormalState();
      EXPECT_TRUE(Showing(view, T::NoPower));
      facility.GetPowerModule().Replenish();
      EXPECT_FALSE(Showing(view, T::NoPower));
    }
  }
}

TEST_F(BuildingModuleViewsTest, TappingTheNoPowerIconActsAsTappingTheFacility) {
  auto& facility = BuildAs<buildings::FacilityBuilding>("limitedShop", {3, 3});
  TARNBuildingView& view = ViewOf(facility);
  // Two stacks leave 5, below the cost of 10, so the icon is there to be tapped.
  facility.GetPowerModule().OnStacksAdded(2);
  auto* icon = Icon<ButtonGridTileIcon>(view, T::NoPower);
  ASSERT_NE(nullptr, icon);
  facility.OnPressed();
  ASSERT_EQ(1u, opened.size());
  // The type's name is copied before the popups close, because the request itself may not survive
  // that. Comparing names keeps the test free of which popup a suspended facility opens.
  const app::PopupRequest& byBuilding = *opened[0];
  const std::string wanted = typeid(byBuilding).name();
  ClosePopups();
  icon->OnClicked();
  ASSERT_EQ(1u, opened.size());
  const app::PopupRequest& byIcon = *opened[0];
  EXPECT_EQ(wanted, typeid(byIcon).name());
}

TEST_F(BuildingModuleViewsTest, TheTrashCanShowsItsCountInTheMapViewAndItsCollectIconWhenFull) {
  struct Case {
    int caught;
    // The count needs hidden tiles, some trash and room left. Once the can is full the collect
    // icon replaces it in both views, as at 3 of 3 with the tiles hidden.
    bool tilesHidden;
    bool collect, count;
  };
  const Case cases[] = {
      {0, false, false, false}, {2, false, false, false}, {2, true, false, true},
      {3, false, true, false},  {3, true, true, false},
  };
  int u = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.caught) + " of 3" + (c.tilesHidden ? ", tiles hidden" : ""));
    // The can is built and filled with the tiles shown, and they are hidden afterwards, so the
    // view has to react to the switch and not just read it once when it is made.
    IsometricGridView::SetTilesHidden(false);
    auto& can = BuildAs<buildings::TrashCanBuilding>("bin", {u, 6});
    u += 2;
    TARNBuildingView& view = ViewOf(can);
    for (int i = 0; i < c.caught; ++i) can.TrashCollectorModule().CollectTrash();
    IsometricGridView::SetTilesHidden(c.tilesHidden);
    EXPECT_EQ(c.collect, Showing(view, T::MultiTapCollect));
    EXPECT_EQ(c.count, Showing(view, T::XYAmount));
  }
  // The collect icon's tap empties the full can and pays for it.
  IsometricGridView::SetTilesHidden(false);
  auto& can = BuildAs<buildings::TrashCanBuilding>("bin", {3, 10});
  TARNBuildingView& view = ViewOf(can);
  for (int i = 0; i < 3; ++i) can.TrashCollectorModule().CollectTrash();
  const int64_t xp = Balance("XP");
  auto* collect = Icon<MultiTapCollectGridTileIcon>(view, T::MultiTapCollect);
  ASSERT_NE(nullptr, collect);
  collect->OnClicked();
  // Three pieces at 2 XP each.
  EXPECT_EQ(xp + 6, Balance("XP"));
  EXPECT_EQ(0, can.TrashCollectorModule().TrashCollectedCount());
  EXPECT_FALSE(Showing(view, T::MultiTapCollect));
}

TEST_F(BuildingModuleViewsTest, PlacingAFacilityShowsEachLoungesRangeOverItsAreaGrownByTheRange) {
  auto& lounge = BuildAs<buildings::EmployeeLoungeBuilding>("lounge", {4, 4});
  // The expected area below is computed with a range of 2, so the record's value is pinned down
  // first.
  ASSERT_EQ(2, lounge.EmployeeProvisioningModule().EmployeeRange());
  TARNBuildingView& view = ViewOf(lounge);
  RangeBuildingModuleView* range = view.parts.employeeProvisioningModuleView.get();
  ASSERT_NE(nullptr, range);
  EXPECT_FALSE(range->IsUnderlayShown());

  // Starting to place a facility is what brings the underlay up. Nothing is built, since the
  // process is cancelled again.
  builder->StartBuilding(std::make_shared<buildings::ShopBuildingBuilderRequest>(
                             Record("shop"), app::Currency::Invalid(), 0, foundation::BuildingObtainSource::ShopPurchase),
                         {10, 4}, false);
  ASSERT_EQ(buildings::BuilderMode::Building, builder->Mode());
  ASSERT_TRUE(range->IsUnderlayShown());
  // The expectation is worked out from the building's own area, so it holds whatever the lounge's
  // footprint is. The underlay is centred on the grown area and scaled to its size in cells.
  const foundation::GridArea reach = lounge.Area().AddRange(2);
  const host::Transform& underlay = range->rangeUnderlay->gameObject().transform();
  EXPECT_EQ(gridView->GridPointToWorldPosition(reach.Center()), underlay.position());
  EXPECT_EQ(static_cast<float>(reach.Size.u), underlay.localScale().x);
  builder->CancelProcess();
  EXPECT_FALSE(range->IsUnderlayShown());

  // A decoration being placed concerns no lounge; the map view shows every range.
  builder->StartBuilding(std::make_shared<buildings::ShopBuildingBuilderRequest>(
                             Record("plot"), app::Currency::Invalid(), 0, foundation::BuildingObtainSource::ShopPurchase),
                         {10, 4}, false);
  EXPECT_FALSE(range->IsUnderlayShown());
  builder->CancelProcess();
  // No building is being placed at this point, so hiding the tiles is enough by itself to show the
  // range.
  IsometricGridView::SetTilesHidden(true);
  EXPECT_TRUE(range->IsUnderlayShown());
  IsometricGridView::SetTilesHidden(false);
  EXPECT_FALSE(range->IsUnderlayShown());
}

TEST_F(BuildingModuleViewsTest, AFacilityShowsTheNoEmployeesIconUntilALoungeReachesIt) {
  auto& facility = BuildAs<buildings::FacilityBuilding>("shop", {9, 4});
  TARNBuildingView& view = ViewOf(facility);
  EXPECT_TRUE(Showing(view, T::NoEmployees));
  // The lounge comes after the facility and its view, two cells away along u with a range of 2.
  // The facility has to learn of it and tell its view.
  BuildAs<buildings::EmployeeLoungeBuilding>("lounge", {7, 4});
  EXPECT_TRUE(facility.EmployeesModule().HasEmployees());
  EXPECT_FALSE(Showing(view, T::NoEmployees));
}

TEST_F(BuildingModuleViewsTest, TheProfitIconCollectsAndGoesWithItsView) {
  auto& facility = BuildAs<buildings::FacilityBuilding>("shop", {3, 3});
  TARNBuildingView& view = ViewOf(facility);
  EXPECT_FALSE(Showing(view, T::MultiTapCollect));
  // Creates profit at once, without waiting for the facility to earn it.
  facility.ProfitModule().ForceGenerateProfit();
  auto* icon = Icon<MultiTapCollectGridTileIcon>(view, T::MultiTapCollect);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(M::Normal, icon->GameplayModeMask()) << "cash shows in Normal only";
  // The balance is read before the tap, so the checks count what this tap pays, which is 10.
  const int64_t cash = Balance("Cash");
  icon->OnClicked();
  EXPECT_EQ(cash + 10, Balance("Cash"));
  EXPECT_FALSE(Showing(view, T::MultiTapCollect));

  // Collecting cash also tried the running event: its bubble waits on the facility.
  ASSERT_NE(nullptr, events.last);
  auto* bubble = Icon<ActionBasedEventRewardGridTileIcon>(view, T::ActionBasedEventReward);
  ASSERT_NE(nullptr, bubble);
  // The bubble has a mode of its own in its mask, whereas the cash icon above shows in Normal.
  EXPECT_EQ(M::ActionBasedEventRewardFilter, bubble->GameplayModeMask());

  // The view goes while profit waits: its icon goes with it, and a tap on what is left reaches nothing.
  facility.ProfitModule().ForceGenerateProfit();
  // The reference reads as null once the icon has been destroyed. The tap below is therefore made
  // just if the object outlived its view, and the test holds in both cases.
  const host::Ref<MultiTapCollectGridTileIcon> left(Icon<MultiTapCollectGridTileIcon>(view, T::MultiTapCollect));
  ASSERT_TRUE(left);
  DropViews();
  if (MultiTapCollectGridTileIcon* still = left.get()) still->OnClicked();
  EXPECT_EQ(cash + 10, Balance("Cash"));
  // The tap collected nothing, so the profit is still with the building, where a later view could
  // show it.
  EXPECT_TRUE(facility.ProfitModule().HasProfitStacks());
}

TEST_F(BuildingModuleViewsTest, TheEventBubbleCollectsOnPressUpAndVanishesWhenItsEventEnds) {
  // Finishing the decoration tried the running event: its bubble waits when the view comes.
  auto& plot = BuildAs<buildings::DecorationBuilding>("quickPlot", {3, 3});
  TARNBuildingView& view = ViewOf(plot);
  auto* bubble = Icon<ActionBasedEventRewardGridTileIcon>(view, T::ActionBasedEventReward);
  ASSERT_NE(nullptr, bubble);
  const int64_t cash = Balance("Cash");
  // The bubble reacts to the pointer going down and up on it, so the test sends those two events
  // instead of a click.
  host::PointerData press;
  bubble->OnPointerDown(press);
  bubble->OnPointerUp(press);
  EXPECT_EQ(1, events.collected);
  EXPECT_FALSE(Showing(view, T::ActionBasedEventReward));
  EXPECT_EQ(cash, Balance("Cash")) << "the reward pays itself; the view only shows it";

  // The next bubble's event ends: it goes without paying.
  plot.ActionBasedEventRewardModule().TrySpawnReward(foundation::ActionType::BuildDecorations);
  ASSERT_TRUE(Showing(view, T::ActionBasedEventReward));
  events.last->End();
  EXPECT_FALSE(Showing(view, T::ActionBasedEventReward));
  // The count is still 1 from the first bubble: withdrawing the second did not collect it.
  EXPECT_EQ(1, events.collected);
}

TEST_F(BuildingModuleViewsTest, AWiltedDecorationAsksForWaterOutsideWaterModeAndShowsItsWatering) {
  auto& flowers = BuildAs<buildings::SpecialDecorationBuilding>("flowers", {3, 3});
  TARNBuildingView& view = ViewOf(flowers);
  EXPECT_FALSE(Showing(view, T::NeedsWater));
  flowers.DeteriorationModule().Deteriorate();
  auto* needs = Icon<ButtonGridTileIcon>(view, T::NeedsWater);
  ASSERT_NE(nullptr, needs);
  // The icon stays visible in water mode too, where a tap has nothing to open. The mask and the
  // tap are therefore checked apart.
  EXPECT_EQ(M::Normal | M::WaterMode, needs->GameplayModeMask());
  needs->OnClicked();
  EXPECT_EQ(1u, Opened<app::WaterModePopupRequest>().size());
  // The first tap's popup is cleared, so that a popup found after the second tap could only come
  // from that one.
  ClosePopups();
  modes.Set(M::WaterMode);
  needs->OnClicked();
  EXPECT_TRUE(Opened<app::WaterModePopupRequest>().empty()) << "water mode is open already";

  // One unit of water pays for the restoring, which would fail without it.
  Fund("Water,1");
  ASSERT_TRUE(flowers.DeteriorationModule().TryRestore());
  EXPECT_FALSE(Showing(view, T::NeedsWater));
  // The two icons take turns: restoring removes the request for water and puts the watering in its
  // place.
  auto* watering = Icon<FlowerWateringGridTileIcon>(view, T::FlowerWatering);
  ASSERT_NE(nullptr, watering);
  EXPECT_EQ(M::Normal | M::WaterMode, watering->GameplayModeMask());
}

TEST_F(BuildingModuleViewsTest, ABuildingDemolishedWhileItsMaxLevelParticlesWaitRunsNothingMore) {
  auto& facility = BuildAs<buildings::FacilityBuilding>("shop", {3, 3});
  host::GameObject* particlesObject = &host::GameObject::Create("MaxLevelParticles");
  // Listed among the view parents, so DropViews destroys the particles too.
  viewParents.push_back(particlesObject);
  auto& particles = particlesObject->Add<ui::BuildingParticles>();
  int played = 0;
  particles.PlayedEvent.Subscribe([&played] { ++played; });
  // The particles are attached before the view is initialized, since a view made from the template
  // alone does not have this test's object.
  TARNBuildingView& view = ViewOf(facility, [&particles](TARNBuildingView& v) { v.parts.maxLevelParticles = &particles; });
  Fund("Gold,100");
  buildings::UpgradeBuildingModule& upgrade = facility.UpgradeModule();
  // The upgrade reports back before the call returns. Asserting on that also ends the loop if an
  // upgrade is refused, where it would otherwise repeat for good.
  while (!upgrade.IsMaxLevel()) {
    bool done = false;
    upgrade.UpgradeImmediately(upgrade.InstantUpgradeCost(), [&done] { done = true; });
    ASSERT_TRUE(done);
    ClosePopups();
  }
  ASSERT_TRUE(particles.isLooping());
  // One second more than the longest wait, so at least one round has to have played however long
  // the wait turned out.
  fx.Run(TARNBuildingView::MaxLevelParticleMaxWaitTime + 1);
  EXPECT_GE(played, 1) << "at the last level they play after a wait";

  // Demolished while the next round waits: the wait ends with it, and the building goes.
  fx.Run(1);
  facility.StartDemolishing();
  EXPECT_FALSE(particles.isLooping());
  // The count is taken after the demolition began, so a round that played earlier is not held
  // against the view.
  const int before = played;
  Pass(11);
  ASSERT_NE(BuildingState::Demolishing, facility.State());
  // Twice the longest wait gives a forgotten round ample time to play and raise the count.
  fx.Run(TARNBuildingView::MaxLevelParticleMaxWaitTime * 2);
  EXPECT_EQ(before, played);
  // The particles' subscription refers to the local `played`, which ends with the test body,
  // before TearDown. The particles therefore go here.
  DropViews();
  (void)view;
}

TEST_F(BuildingModuleViewsTest, ModuleViewsDestroyedBeforeTheirBuildingsHearNothingMore) {
  auto& facility = BuildAs<buildings::FacilityBuilding>("limitedShop", {2, 2});
  auto& can = BuildAs<buildings::TrashCanBuilding>("bin", {5, 2});
  auto& lounge = BuildAs<buildings::EmployeeLoungeBuilding>("lounge", {8, 2});
  auto& flowers = BuildAs<buildings::SpecialDecorationBuilding>("flowers", {11, 2});
  // The list's type is spelled out because the four pointers have different types, from which the
  // compiler could not deduce a common one.
  for (buildings::TARNBuilding* building : std::initializer_list<buildings::TARNBuilding*>{&facility, &can, &lounge, &flowers}) {
    ViewOf(*building);
  }
  // Profit waits when the views go, so a collect icon is alive at that moment and its removal is
  // covered too.
  facility.ProfitModule().ForceGenerateProfit();
  DropViews();
  // Under the sanitizers: every model event raised after the views went reaches nothing.
  facility.ProfitModule().ForceGenerateProfit();
  // The building keeps working without a view: the waiting profit can still be collected.
  EXPECT_TRUE(facility.ProfitModule().TryCollectProfit());
  facility.GetPowerModule().OnStacksAdded(3);
  facility.ActionBasedEventRewardModule().TrySpawnReward(foundation::ActionType::CollectProfit);
  // Three pieces fill the can, which would bring up the collect icon, and emptying it would take
  // the icon away; both changes now happen with no view to hear them.
  for (int i = 0; i < 3; ++i) can.TrashCollectorModule().CollectTrash();
  can.TrashCollectorModule().EmptyTrash();
  IsometricGridView::SetTilesHidden(true);
  // Hidden tiles and a started facility are the two things that show a lounge's range, so both are
  // raised with the range's view gone.
  builder->StartBuilding(std::make_shared<buildings::ShopBuildingBuilderRequest>(
                             Record("shop"), app::Currency::Invalid(), 0, foundation::BuildingObtainSource::ShopPurchase),
                         {10, 6}, false);
  builder->CancelProcess();
  // The area is the same as before; the call is made for the notice it may give, not for a new
  // place.
  lounge.EmployeeProvisioningModule().UpdateBuildingArea(lounge.Area());
  flowers.DeteriorationModule().Deteriorate();
  Fund("Water,1");
  flowers.DeteriorationModule().TryRestore();
  modes.Set(M::BuildMode);
  for (buildings::TARNBuilding* building : std::initializer_list<buildings::TARNBuilding*>{&facility, &can, &lounge, &flowers}) {
    building->StartDemolishing();
  }
  // There is nothing to compare: the test holds if none of the calls above touched a destroyed
  // view.
  SUCCEED();
}

// ---- drawn ----

struct ViewPixel {
  // One pixel of the frame without its alpha. The comparison lets tests ask whether two renderings
  // differ at a point.
  int r, g, b;
  bool operator==(const ViewPixel&) const = default;
};

// The views drawn by the host's renderer over the shipped art, the camera on the view's picture.
class BuildingViewPixelsTest : public BuildingModuleViewsTest {
 protected:
  static constexpr int kPixels = 300;

  void SetUp() override {
    BuildingModuleViewsTest::SetUp();
    // The base has set up the grid, the icons and the overlays by now; the shipped pictures are
    // added on top of them.
    collections = testing::LoadShippedBuildingArt(store, templates);
    // The screen gets the size of the rendered frame, so a point converted by the camera is also a
    // position in that frame.
    host::Screen::Facts().width = kPixels;
    host::Screen::Facts().height = kPixels;
    // An orthographic size is half the height seen, so the camera shows 300 units on 300 pixels,
    // one unit to a pixel.
    camera.orthographicSize = 150;
  }
  void TearDown() override {
    // The camera is this class's own object and goes before the base takes down the scene.
    host::DestroyNow(cameraObject);
    BuildingModuleViewsTest::TearDown();
  }
  // Aims the camera at the middle of the yard, which the building's larger picture covers too.
  host::Vector3 Aim(TARNBuildingView& view) {
    // Needs a construction yard with a renderer, so tests check for the yard before aiming.
    const host::Vector3 middle =
        view.ConstructionYard()->gameObject().Get<host::SpriteRendererComponent>()->bounds().center;
    // The camera stands at z = -10, in front of the picture, while the point returned lies at z =
    // 0 on it.
    cameraObject.transform().SetPosition({middle.x, middle.y, -10});
    return {middle.x, middle.y, 0};
  }
  ViewPixel At(host::Vector3 world) {
    // Every reading renders anew, so a change made just before the call is in the pixel.
    EXPECT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kPixels, kPixels, frame));
    const host::Vector3 screen = camera.WorldToScreenPoint(world);
    const uint8_t* p =
        frame.At(static_cast<int>(std::floor(screen.x)), kPixels - 1 - static_cast<int>(std::floor(screen.y)));
    return {p[0], p[1], p[2]};
  }

  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::Camera& camera = cameraObject.Add<host::Camera>();
  host::RenderedFrame frame;
};

TEST_F(BuildingViewPixelsTest, AConstructingBuildingDrawsItsYardAndAGreyedOneDrawsGreyUntilUngreyed) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  std::unique_ptr<island::IslandBuilding> made = factory->DeserializeBuilding(
      {}, Record("burgerStand"), {3, 3}, foundation::BuildingObtainSource::ShopPurchase);
  auto& stand = dynamic_cast<buildings::FacilityBuilding&>(*made);
  ASSERT_TRUE(park->PlaceBuilding(made, {3, 3}, false));
  // Passing false lets the construction take its time, unlike in Build, so the yard can be seen.
  stand.StartConstructing(false);
  // The building may need a few passes to reach Constructing. Three are allowed, and the assertion
  // below reports it if they were not enough.
  for (int i = 0; i < 3 && stand.State() != BuildingState::Constructing; ++i) Pass(0);
  ASSERT_EQ(BuildingState::Constructing, stand.State());
  ClosePopups();
  TARNBuildingView& view = ViewOf(stand);
  ASSERT_NE(nullptr, view.ConstructionYard());
  const host::Vector3 middle = Aim(view);

  // While it is built the yard stands in its place: without the yard nothing of the building shows.
  const ViewPixel yard = At(middle);
  view.ConstructionYard()->gameObject().SetActive(false);
  // With the yard hidden, the pixel shows what lies behind it. It is kept to tell the finished
  // building from an empty spot as well as from the yard.
  const ViewPixel under = At(middle);
  view.ConstructionYard()->gameObject().SetActive(true);
  EXPECT_NE(yard, under);

  Pass(11);
  ASSERT_EQ(BuildingState::WaitingForConstructionFinish, stand.State());
  // The construction has run its time but waits for a tap, and this press is what brings the
  // building to Normal.
  stand.OnPressed();
  ClosePopups();
  ASSERT_EQ(BuildingState::Normal, stand.State());
  const ViewPixel drawn = At(middle);
  EXPECT_NE(yard, drawn);
  EXPECT_NE(under, drawn);
  // Were the pixel grey from the start, the greying below would pass without doing anything.
  ASSERT_FALSE(drawn.r == drawn.g && drawn.g == drawn.b) << "the shipped block is coloured";

  view.SetBuildingGray(true);
  const ViewPixel grey = At(middle);
  // Small differences between the channels are allowed for rounding in the drawing.
  EXPECT_LE(std::abs(grey.r - grey.g), 2);
  EXPECT_LE(std::abs(grey.g - grey.b), 2);
  view.SetBuildingGray(false);
  // Taking the grey away has to give back exactly the earlier colour, without a tolerance.
  EXPECT_EQ(drawn, At(middle));
}

// ---- the breeding center's pins ----

class BreedingCenterViewTest : public BuildingModuleViewsTest {
 protected:
  void SetUp() override {
    BuildingModuleViewsTest::SetUp();
    // The manager is made from the world that the base's SetUp builds, so it comes after it. The
    // services are then put together again, this time with the manager in them.
    breeding = std::make_unique<habitats::BreedingManager>(
        persistence::StorageDictionary{}, world->parts.properties.BreedingManagerProperties(), *world->gameState,
        *world->stats, nullptr, timing, world->parts.properties.GoldCostBucketsProperties(),
        world->parts.properties.AllAnimalProperties(), runner, nullptr);
    Services(breeding.get());
  }
  void TearDown() override {
    // The views are destroyed in the base's TearDown, while the manager they listen to still
    // exists, and the manager goes after them.
    BuildingModuleViewsTest::TearDown();
    breeding.reset();
  }
  std::unique_ptr<habitats::BreedingManager> breeding;
};

TEST_F(BreedingCenterViewTest, UpdatePinsShowsTheReadyPinBeforeTheAvailableOneAndOnlyInNormal) {
  struct Case {
    bool finished, options;
    bool ready, available;
  };
  const Case cases[] = {
      {false, false, false, false}, {false, true, false, true}, {true, false, true, false}, {true, true, true, false}};
  auto& center = Build("center", {3, 3});
  auto& view = dynamic_cast<BreedingCenterBuildingView&>(ViewOf(center));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.finished ? "finished" : "none finished") + (c.options ? ", options" : ", no options"));
    // One view takes all cases in a row, so each call must also remove what the last one showed:
    // from the second case to the third the available pin goes as the ready pin comes.
    view.UpdatePins(c.finished, c.options);
    EXPECT_EQ(c.ready, Showing(view, T::BreedingReady));
    EXPECT_EQ(c.available, Showing(view, T::BreedingAvailable));
  }
  center.StartDemolishing();
  // Both arguments would ask for a pin, but the center is no longer in Normal, so neither may
  // show.
  view.UpdatePins(true, true);
  EXPECT_FALSE(Showing(view, T::BreedingReady));
  EXPECT_FALSE(Showing(view, T::BreedingAvailable));
}

TEST_F(BreedingCenterViewTest, ThePinsFollowTheManagersCheckOnEachUpdate) {
  auto& center = Build("center", {3, 3});
  auto& view = dynamic_cast<BreedingCenterBuildingView&>(ViewOf(center));
  // The pin is put up by hand, against what the manager knows, so that the next update has
  // something to correct.
  view.UpdatePins(true, false);
  ASSERT_TRUE(Showing(view, T::BreedingReady));
  // The manager's last check found nothing: the next update takes the pin away.
  ASSERT_FALSE(breeding->FinishedUnseen());
  // The event carries no values, so the view has to ask the manager again when it hears it.
  breeding->BreedingStateUpdatedEvent.Raise();
  EXPECT_FALSE(Showing(view, T::BreedingReady));
  DropViews();
  // The view is gone but the manager lives on. Its event must find no listener left, or the call
  // would reach a destroyed view.
  breeding->BreedingStateUpdatedEvent.Raise();
  SUCCEED();
}

}  // namespace
}  // namespace fernwake::views
