// The buildings' object views at park size, over the shipped stand-in templates. The views of a
// park-scale island (the 2,000 buildings of bench/park_tree.h on one grid): under 60 ms. Switching
// the map view (tiles hidden) across all of them: under 2 ms. One hundred building pictures of a
// scrolling list redrawn with other records: no allocation after the first pass (the
// "allocations" counter is per pass). A balance change reaching 300 habitat views, whose item
// balloons follow the balance: under 1 ms. The placement cases are at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "buildings/facility_building.h"
#include "habitats/habitat_building.h"
#include "ui/ports/buildings.h"
#include "views/habitats/habitat_building_view.h"
#include "views/island/overlays/overlay_manager.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "island/grid_tile.h"
#include "island/isometric_grid.h"
#include "ui/collections/ui_asset_collections.h"
#include "buildings/tarn_building_preview.h"
#include "host/input/pointer_data.h"
#include "island/base_island.h"
#include "island/input/input_disable_request_handler.h"
#include "island/island_setup.h"
#include "views/buildings/building_image.h"
#include "views/buildings/park_building_views.h"
#include "views/island/icons/grid_tile_icon.h"
#include "views/island/overlay_templates.h"
#include "views/buildings/building_preview_view.h"
#include "views/buildings/tarn_building_object_of_interest_manager.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/island/isometric_grid_view.h"
#include "../tests/island/grid_fixture.h"
#include "../tests/support/shipped_services.h"
#include "../tests/views/buildings/shipped_building_art.h"
#include "counting_allocator.h"
#include "park_tree.h"

namespace {

namespace app = fernwake::app;
namespace island = fernwake::island;
namespace views = fernwake::views;
namespace ui = fernwake::ui;

// 2,000 footprints of 2 × 2 cells in rows of 50, every other cell free.
constexpr int kPerRow = 50;
// 152 cells a side. The last building of a row starts at 2 + 49 * 3 = 149 and covers 149 and 150,
// which leaves cell 151 free at the edge.
constexpr int kSide = kPerRow * 3 + 2;

// A bare grid tile with empty storage: it takes its footprint from a shipped record but carries no
// building state, so the grid view is measured without building logic behind it.
class ParkTile final : public island::GridTile {
 public:
  ParkTile(const app::GridTileProperties& record, fernwake::foundation::GridIndex index)
      : GridTile(fernwake::persistence::StorageDictionary{}, record, index) {}
  bool IsOnIsland() const override { return true; }
};

// Owns the tiles and lists the same objects twice: tiles holds the ownership, buildings the plain
// pointers that the interface returns. Both must be filled together and in the same order.
class ParkIsland final : public island::IBaseIsland {
 public:
  island::IsometricGrid& Grid() override { return grid; }
  std::vector<island::IGridObject*> Buildings() const override { return buildings; }
  std::vector<island::IGridObject*> Roads() const override { return {}; }

  island::IsometricGrid grid{island::testing::PlainSetup(kSide, kSide), false};
  std::vector<std::unique_ptr<ParkTile>> tiles;
  std::vector<island::IGridObject*> buildings;
};

// The host, the shipped art and balance, and a park of 2 × 2 buildings of the shipped records.
struct Park {
  // The art is loaded first, then the usable records are picked, then the grid is filled from
  // them.
  Park() {
    host::EngineLog::SetEcho(false);
    collections = views::testing::LoadShippedBuildingArt(store, templates);
    for (const app::GridTileProperties* record : services.properties.BuildingPropertiesList().AllGridTiles()) {
      // The spacing below fits footprints of exactly 2 × 2, and a 4-cell one would run into its
      // neighbour. Roads are left out even at that size, because the island reports everything it
      // holds as buildings and no roads.
      if (record->Size().u == 2 && record->Size().v == 2 && record->Type() != std::optional<std::string>("road")) {
        records.push_back(record);
      }
    }
    // Three cells a step: two for the building and one free. Building 0 is at {2, 2}, 49 at {149,
    // 2}, 50 starts the next row at {2, 5}, and 1,999 is at {149, 119}.
    for (int i = 0; i < park_tree::kBuildings; ++i) {
      const int u = 2 + (i % kPerRow) * 3;
      const int v = 2 + (i / kPerRow) * 3;
      // The records are used in turn, so the park mixes all the matching buildings. The remainder
      // needs at least one record in the list.
      auto tile = std::make_unique<ParkTile>(*records[static_cast<size_t>(i) % records.size()],
                                             fernwake::foundation::GridIndex{u, v});
      island.grid.AddGridObject(*tile);
      // The plain pointer is taken before the move. It stays valid afterwards, since moving the
      // unique_ptr does not move the tile.
      island.buildings.push_back(tile.get());
      island.tiles.push_back(std::move(tile));
    }
  }
  // The templates are reached through static calls, so they are cleared here for the next
  // benchmark in the same process.
  ~Park() { views::BuildingsAssetCollection::ResetForTesting(); }

  // The grid view with every building's view.
  views::IslandIsometricGridView& Show() {
    gridObject = &host::GameObject::Create("IsometricGrid");
    auto& view = gridObject->Add<views::IslandIsometricGridView>();
    // The dependencies refer to the view just added, so each Show makes new ones, after the
    // component exists and before it is initialised. They replace those of the last Show, whose
    // view Hide must already have destroyed.
    dependencies = objectViews.CreateDependencies(views::GridObjectViewServices{
        .timing = services.timing, .gridView = view, .popupManager = services.popups, .gameState = services.gameState});
    view.Initialize(island, nullptr, *dependencies, objectViews.ViewFactory(), nullptr);
    return view;
  }
  // Destroys the grid object at once and not at the end of a frame, so the next Show never has an
  // old grid beside it. The tiles stay on the island and are shown again.
  void Hide() {
    host::DestroyNow(*gridObject);
    gridObject = nullptr;
  }

  host::HeadlessHost fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  views::BuildingsAssetCollection templates;
  fernwake::testing::ShippedGameServices services{fernwake::testing::ShippedRoutines::OnEngine, "F"};
  std::vector<const app::GridTileProperties*> records;
  ParkIsland island;
  views::GridObjectViews objectViews;
  std::unique_ptr<views::IGridObjectViewDependencies> dependencies;
  // Set only between Show and Hide. The park does not destroy it itself, so every Show needs its
  // Hide.
  host::GameObject* gridObject = nullptr;
};

// One park serves all the iterations: only making the dependencies and the views is timed, while
// tearing them down is paused out.
void BM_ParkIslandViews(benchmark::State& state) {
  Park park;
  for (auto _ : state) {
    views::IslandIsometricGridView& view = park.Show();
    benchmark::DoNotOptimize(view.GridObjectViews().size());
    state.PauseTiming();
    park.Hide();
    state.ResumeTiming();
  }
  state.counters["views"] = park_tree::kBuildings;
}
BENCHMARK(BM_ParkIslandViews)->Unit(benchmark::kMillisecond);

void BM_TilesHiddenToggle(benchmark::State& state) {
  Park park;
  park.Show();
  // Starts as shown, so the first pass hides and each later one flips. No pass sets the value
  // already in force, and the result averages hiding and showing.
  bool hidden = false;
  for (auto _ : state) {
    hidden = !hidden;
    views::IsometricGridView::SetTilesHidden(hidden);
  }
  // The switch is static and an odd number of passes leaves it on, which would carry over into
  // later benchmarks.
  views::IsometricGridView::SetTilesHidden(false);
  park.Hide();
}
BENCHMARK(BM_TilesHiddenToggle)->Unit(benchmark::kMicrosecond);

// Counts the allocations of the pictures alone: the counter is read right around each pass, and
// the frame that follows is kept out of both the count and the timing.
void BM_BuildingImagesInAList(benchmark::State& state) {
  Park park;
  // The pools must exist before the first picture is drawn, and they are reset only after the list
  // is gone.
  views::GlobalObjectPools::Create();
  // A part on every template, so that the pools take part too.
  for (const app::GridTileProperties* record : park.records) {
    // The replacement keeps the shipped main image and collider and adds one part, a copy of the
    // main image moved by (20, 30). If two records share a key, the second replacement gives the
    // same template again, as it starts from the same main image.
    views::BuildingViewTemplatePtr shipped = views::BuildingsAssetCollection::TemplateFor(*record);
    views::BuildingViewTemplate::Part part = shipped->Main();
    part.localPosition = {20, 30, 0};
    part.sortingOrderOffset = 1;
    views::BuildingsAssetCollection::UpdateAsset(
        record->BaseKey(), std::make_shared<const views::BuildingViewTemplate>(
                               record->BaseKey(), shipped->Main(), std::vector<views::BuildingViewTemplate::Part>{part},
                               shipped->Collider()));
  }
  host::GameObject& list = host::GameObject::Create("List");
  std::vector<views::BuildingImage*> images;
  for (int i = 0; i < 100; ++i) images.push_back(&views::BuildingImage::Build(list, {200, 200}));
  size_t offset = 0;
  // Each pass moves every picture on by one record: picture 3 shows record 3 in the first pass and
  // record 4 in the second. The remainder wraps round at the end of the records.
  auto pass = [&] {
    for (size_t i = 0; i < images.size(); ++i) {
      images[i]->Initialize(*park.records[(i + offset) % park.records.size()], ui::MaterialType::UIClip,
                            views::FilterFallbackBehaviour::FullyLocked, 180.0f);
    }
    ++offset;
  };
  // A frame after each pass, as a scrolling list has: the canvas lays the pictures out and
  // rebuilds them, which is the canvas's work, not the pictures'.
  for (int i = 0; i < 2; ++i) {
    // Two passes before the counting starts, so what the pictures and pools allocate when they are
    // first drawn stays out of the figure.
    pass();
    park.fx.Step();
  }
  size_t allocations = 0;
  size_t passes = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load();
    pass();
    allocations += bench::g_allocations.load() - before;
    ++passes;
    state.PauseTiming();
    park.fx.Step();
    state.ResumeTiming();
  }
  // An average over the passes. With no pass run it divides by 1 and reports 0.
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(passes == 0 ? 1 : passes);
  // The pictures go before the pools that their parts come from.
  host::DestroyNow(list);
  views::GlobalObjectPools::ResetForTesting();
}
BENCHMARK(BM_BuildingImagesInAList)->Unit(benchmark::kMicrosecond);

// ---- facility views ----
//
// 2,000 facility views over standing facilities: one balance change reaching them all (each view's
// upgrade icons follow it) under 1 ms with the level icons off and under 3 ms with them on; all of
// them greyed and un-greyed under 2 ms.

namespace buildings = fernwake::buildings;

// 2,000 facilities standing in Normal with their views, the icons on an overlay canvas.
struct FacilityViews {
  // Icon and overlay templates come first, then the canvas with its overlay manager, then the
  // dependencies that point to the manager, and only then the facilities and their views.
  FacilityViews() {
    host::EngineLog::SetEcho(false);
    collections = views::testing::LoadShippedBuildingArt(store, templates);
    // The upgrade icon switch is static, so it is put back to its default before any view is made.
    // The benchmark sets it afterwards from its argument.
    ui::UpgradeBuildingModuleView::ResetForTesting();
    for (views::GridTileIconType type :
         {views::GridTileIconType::BuildingTimedUpgradeAvailable, views::GridTileIconType::BuildingMaxLevel,
          views::GridTileIconType::MissingRoad, views::GridTileIconType::NoEmployees,
          views::GridTileIconType::MultiTapCollect, views::GridTileIconType::NoPower}) {
      // The six types use three kinds of template: NoEmployees the plain icon, MultiTapCollect its
      // own, and the other four the button icon.
      const bool plain = type == views::GridTileIconType::NoEmployees;
      const bool collect = type == views::GridTileIconType::MultiTapCollect;
      icons.Assets().emplace_back(
          type, views::overlay_templates::MakeIconTemplate(
                    collect ? "MultiTapCollectGridTileIcon" : (plain ? "GridTileIcon" : "ButtonGridTileIcon"),
                    std::string(fernwake::foundation::EnumExtensions::EnumName(type)), 5, nullptr));
    }
    // Initialised only once the list is filled.
    icons.Initialize();
    overlayTemplates.Initialize();
    canvasRoot = &host::GameObject::Create("Canvas");
    canvasRoot->Add<host::Canvas>();
    host::GameObject& canvas = host::GameObject::Create("OverlayCanvas", canvasRoot);
    host::RectTransform::Ensure(canvas);
    // The sorter is added before the manager, whose constructor takes a pointer to it.
    auto& sorter = canvas.Add<views::OverlayLinkSorter>();
    overlays = &canvas.Add<views::OverlayManager>(views::OverlayManagerParts{nullptr, &sorter});
    deps = std::make_unique<views::GridObjectViewDependencies>(views::GridObjectViewDependencies::Fields{
        .Timing = &services.timing, .OverlayManager = overlays, .GameState = &services.gameState});
    // The cast is to a reference, so a record of another type throws here and does not reach the
    // loop.
    const auto& stand = dynamic_cast<const app::FacilityBuildingProperties&>(
        *services.properties.BuildingPropertiesList().GetBuildingProperties("burgerStand"));
    parent = &host::GameObject::Create("Views");
    for (int i = 0; i < park_tree::kBuildings; ++i) {
      // All of them get cell {4, 4}. Nothing here adds them to a grid, so they do not compete for
      // it, and only the views and their icons matter.
      auto facility = std::make_unique<buildings::FacilityBuilding>(
          fernwake::persistence::StorageDictionary{}, stand, services.dependencies,
          fernwake::foundation::GridIndex{4, 4}, fernwake::foundation::BuildingObtainSource::ShopPurchase);
      // These three calls, in this order, bring a new facility to Normal. The view is made
      // afterwards, so it starts on a finished building.
      facility->InitializeState();
      facility->StartConstructing(true);
      facility->FinishConstruction();
      auto* view = dynamic_cast<views::TARNBuildingView*>(objectViews.Factory().InstantiateBuildingView(*facility, *parent));
      view->Initialize(*facility, *deps);
      buildingViews.push_back(view);
      facilities.push_back(std::move(facility));
    }
    // Popups opened during the set-up are closed, so that none is left open while the loops are
    // timed.
    services.popups.CloseAllPopups(true);
    // Paid in after the views exist and before any timing. With this much in hand, the single
    // coins earned later do not cross an upgrade's price.
    Earn(1000000);
  }
  // The views are destroyed while their facilities still exist, then the facilities, then the
  // canvas with the overlay manager. The static collections are cleared last, once nothing drawn
  // uses them.
  ~FacilityViews() {
    host::DestroyNow(*parent);
    facilities.clear();
    host::DestroyNow(*canvasRoot);
    views::GridTileIconAssetCollection::ResetForTesting();
    views::OverlayAssetCollection::ResetForTesting();
    ui::UpgradeBuildingModuleView::ResetForTesting();
    views::BuildingsAssetCollection::ResetForTesting();
  }
  // Builds and parses the currency text on every call, Earn(1) giving "Cash,1", so that small cost
  // is part of the balance change timing.
  void Earn(int64_t cash) {
    services.gameState.EarnCurrencies(app::Currencies::Parse(("Cash," + std::to_string(cash)).c_str()),
                                      fernwake::foundation::CurrenciesEarnedReason::UnitTest);
  }

  host::HeadlessHost fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  views::BuildingsAssetCollection templates;
  fernwake::testing::ShippedParkServices services{fernwake::testing::ShippedRoutines::OnEngine, "F"};
  views::GridTileIconAssetCollection icons;
  views::OverlayAssetCollection overlayTemplates;
  host::GameObject* canvasRoot = nullptr;
  views::OverlayManager* overlays = nullptr;
  std::unique_ptr<views::GridObjectViewDependencies> deps;
  views::GridObjectViews objectViews;
  host::GameObject* parent = nullptr;
  std::vector<std::unique_ptr<buildings::FacilityBuilding>> facilities;
  // Not owned: the views live under parent and end with it. Entry i belongs to facility i.
  std::vector<views::TARNBuildingView*> buildingViews;
};

// The argument: the level icons off (0) or on (1). Each change keeps every upgrade affordable, as
// most balance changes do: the views check and leave their icons alone.
void BM_BalanceChangeReachesFacilityViews(benchmark::State& state) {
  FacilityViews park;
  // Switched after the views are made, so both arguments start from the same park and differ only
  // in this setting.
  ui::UpgradeBuildingModuleView::ToggleUpgradeIcons(state.range(0) != 0);
  // Counted once before the loop and reported, so the output shows whether the argument really
  // changed what the views display.
  size_t shown = 0;
  for (views::TARNBuildingView* view : park.buildingViews) {
    if (view->IconManager()->IsShowingIcon(views::GridTileIconType::BuildingTimedUpgradeAvailable)) ++shown;
  }
  for (auto _ : state) park.Earn(1);
  state.counters["views"] = static_cast<double>(park.buildingViews.size());
  state.counters["upgradeIcons"] = static_cast<double>(shown);
}
BENCHMARK(BM_BalanceChangeReachesFacilityViews)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every view is greyed before the first is un-greyed, so each pass makes 4,000 calls and ends with
// all of them un-greyed, ready for the next.
void BM_GreyAndUngreyFacilityViews(benchmark::State& state) {
  FacilityViews park;
  for (auto _ : state) {
    for (views::TARNBuildingView* view : park.buildingViews) view->SetBuildingGray(true);
    for (views::TARNBuildingView* view : park.buildingViews) view->SetBuildingGray(false);
  }
  state.counters["views"] = static_cast<double>(park.buildingViews.size());
}
BENCHMARK(BM_GreyAndUngreyFacilityViews)->Unit(benchmark::kMicrosecond);

// ---- habitats ----

// 300 built Triceratops habitats of the shipped record, each with its view, the level balloons on.
struct HabitatPark {
  static constexpr int kHabitats = 300;

  // Follows the same plan as the facilities, but the overlay and icon templates are the shipped
  // ones, since the item balloons are what the balance change has to update.
  HabitatPark() {
    host::EngineLog::SetEcho(false);
    collections = views::testing::LoadShippedBuildingArt(store, templates);
    views::overlay_templates::LoadShippedCollections(overlayTemplates, iconTemplates, store);
    overlayTemplates.Initialize();
    iconTemplates.Initialize();
    host::GameObject& canvas = host::GameObject::Create("OverlayCanvas");
    overlayRoot = &canvas;
    overlays = &canvas.Add<views::OverlayManager>();
    viewDependencies = std::make_unique<views::GridObjectViewDependencies>(views::GridObjectViewDependencies::Fields{
        .Timing = &park.timing, .OverlayManager = overlays, .PopupManager = &park.popups, .GameState = &park.gameState});
    const auto& record = dynamic_cast<const app::HabitatBuildingProperties&>(
        *park.properties.BuildingPropertiesList().GetBuildingProperties("triceratopsHabitat"));
    // On before the first view is initialised, so the views are made with the level balloons
    // already enabled.
    fernwake::ui::UpgradeBuildingModuleView::ToggleUpgradeIcons(true);
    viewParent = &host::GameObject::Create("Views");
    for (int i = 0; i < kHabitats; ++i) {
      auto habitat = fernwake::habitats::HabitatBuilding::Create(
          fernwake::persistence::StorageDictionary{}, record, park.dependencies, fernwake::foundation::GridIndex{i, 0},
          fernwake::foundation::BuildingObtainSource::Console);
      habitat->InitializeState();
      habitat->StartConstructing(true);
      habitat->FinishConstruction();
      // Stays false once any habitat has failed to reach Normal. The benchmark reads it and skips,
      // so a half-built park is not timed.
      built = built && habitat->State() == fernwake::buildings::BuildingState::Normal;
      auto* view = dynamic_cast<views::HabitatBuildingView*>(objectViews.Factory().InstantiateBuildingView(*habitat, *viewParent));
      view->Initialize(*habitat, *viewDependencies);
      views.push_back(view);
      habitats.push_back(std::move(habitat));
    }
  }
  // Views and overlays go first, as they were set up over the habitats. Each habitat is then
  // released before any of them is destroyed.
  ~HabitatPark() {
    host::DestroyNow(*viewParent);
    host::DestroyNow(*overlayRoot);
    for (auto& habitat : habitats) habitat->Release();
    habitats.clear();
    fernwake::ui::UpgradeBuildingModuleView::ResetForTesting();
    views::BuildingsAssetCollection::ResetForTesting();
    views::GridTileIconAssetCollection::ResetForTesting();
    views::OverlayAssetCollection::ResetForTesting();
  }

  host::HeadlessHost fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  views::BuildingsAssetCollection templates;
  views::OverlayAssetCollection overlayTemplates;
  views::GridTileIconAssetCollection iconTemplates;
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "F"};
  host::GameObject* overlayRoot = nullptr;
  views::OverlayManager* overlays = nullptr;
  std::unique_ptr<views::GridObjectViewDependencies> viewDependencies;
  views::GridObjectViews objectViews;
  host::GameObject* viewParent = nullptr;
  std::vector<std::unique_ptr<fernwake::habitats::HabitatBuilding>> habitats;
  std::vector<views::HabitatBuildingView*> views;
  bool built = true;
};

void BM_BalanceChangeOverHabitatViews(benchmark::State& state) {
  HabitatPark habitats;
  if (!habitats.built) state.SkipWithError("a habitat is not built");
  // Around the price of the shipped objects, so the balloons come and go.
  const app::Currencies step = app::Currencies::Parse("[Cash,500]");
  // Earning comes first, so the 500 to be spent is always there. The balance swings between its
  // starting value and 500 above it and does not drift, however many passes run.
  bool earn = true;
  for (auto _ : state) {
    if (earn) {
      habitats.park.gameState.EarnCurrencies(step, fernwake::foundation::CurrenciesEarnedReason::UnitTest);
    } else {
      habitats.park.gameState.SpendCurrencies(step, fernwake::foundation::CurrenciesSpentReason::UnitTest, nullptr);
    }
    earn = !earn;
  }
  state.counters["views"] = HabitatPark::kHabitats;
}
BENCHMARK(BM_BalanceChangeOverHabitatViews)->Unit(benchmark::kMicrosecond);

// ---- placement: one drag frame of a 4 × 4 ghost (cell, move, tint, hover) under 0.1 ms; entering
// feed mode over the park (greying every view and filing the input request) under 3 ms ----

// An island of the grid alone: no road previews.
class BareIsland final : public island::BaseIsland {
 public:
  using BaseIsland::BaseIsland;
  // Null stands for no preview road at any cell.
  island::IslandRoadPreview* GetPreviewRoad(fernwake::foundation::GridIndex) const override { return nullptr; }
};

// A mode switch without the game's rules: any mode can be set at any time, and the event is raised
// even when the mode stays the same.
class BenchModes final : public island::IGameplayModeManager {
 public:
  island::GamePlayMode ActiveMode() const override { return mode; }
  void Set(island::GamePlayMode m) {
    // Stored before the event is raised, so a listener that asks for ActiveMode already gets the
    // new one.
    mode = m;
    ActiveModeChangedEvent.Raise(m);
  }
  island::GamePlayMode mode = island::GamePlayMode::Normal;
};

// The ghost has open ground under it: 64 × 64 cells of grass in one expansion that is unlocked
// from the start.
void BM_PreviewDragFrame(benchmark::State& state) {
  Park park;
  island::IslandSetup::Fields fields;
  fields.Size = {64, 64};
  // One entry for each cell, so the count must follow Size.
  fields.Tiles.assign(64 * 64, fernwake::foundation::SurfaceType::Grass);
  island::IslandSetupExpansion open;
  open.Index = {0, 0};
  open.InitiallyUnlocked = true;
  fields.Expansions = {open};
  const island::IslandSetup setup(fields);
  BareIsland ground(setup);
  const app::TARNBuildingProperties* record = nullptr;
  for (const app::GridTileProperties* tile : park.records) {
    // A failed cast sets record back to null, so after the loop null means that no record matched.
    if ((record = dynamic_cast<const app::TARNBuildingProperties*>(tile)) != nullptr) break;
  }
  if (record == nullptr) {
    state.SkipWithError("no park building record");
    return;
  }
  // The record itself is 2 × 2. The 4 × 4 footprint comes from the area passed here, with its
  // corner at {20, 20}, far from the edges of the ground.
  fernwake::buildings::TARNBuildingPreview preview(*record, nullptr, fernwake::foundation::GridArea({20, 20}, {4, 4}),
                                                    false, ground, fernwake::buildings::BuildingAnimationSource::Shop);
  // This grid view is never initialised with an island. It only turns cells into world positions
  // and is the parent of the ghost.
  auto& gridView = host::GameObject::Create("IsometricGrid").Add<views::IslandIsometricGridView>();
  views::GridObjectViewDependencies dependencies(
      views::GridObjectViewDependencies::Fields{.Timing = &park.services.timing, .IsometricGridView = &gridView});
  views::BuildingPreviewView& view = host::Instantiate(views::BuildingPreviewView::DefaultTemplate(), &gridView.gameObject());
  view.Initialize(preview, dependencies);
  host::PointerData pointer;
  // The pointer is held down over the ghost itself, so the drag begins on the object being moved.
  pointer.pressInProgress = true;
  pointer.pointerCurrentRaycast.gameObject = &view.gameObject();
  // One drag spans the whole run: it begins here and ends after the loop, so only the frames in
  // between are timed.
  view.OnBeginDrag(pointer);
  // The cell's u runs 20, 21, 20 and so on, so no frame repeats the cell before it. The ghost
  // covers at most u = 24, still on the open ground.
  int step = 0;
  for (auto _ : state) {
    // Across a cell border every frame, a little way into the next cell.
    const int u = 20 + (step++ % 2);
    pointer.pointerCurrentRaycast.worldPosition =
        gridView.GridIndexToWorldPosition({u, 20}) + host::Vector3{3, 100, 0};
    view.OnDrag(pointer);
    benchmark::DoNotOptimize(view.CanPlaceShown());
  }
  view.OnEndDrag(pointer);
  // The ghost is a child of the grid view and goes with it, while the preview it was initialised
  // with is still alive.
  host::DestroyNow(gridView.gameObject());
}
BENCHMARK(BM_PreviewDragFrame)->Unit(benchmark::kMicrosecond);

// Only the way into feed mode is timed. Going back to Normal is paused out, but it has to happen,
// or the next pass would enter a mode that is already active.
void BM_EnterFeedMode(benchmark::State& state) {
  Park park;
  views::IslandIsometricGridView& view = park.Show();
  BenchModes modes;
  auto& handler = host::GameObject::Create("InputDisableRequestHandler").Add<island::InputDisableRequestHandler>();
  // Gets the grid view, the modes and the input handler, so setting a mode below is enough to
  // reach all the views.
  views::TARNBuildingObjectOfInterestManager manager(nullptr, view, modes, &handler);
  for (auto _ : state) {
    modes.Set(island::GamePlayMode::FeedMode);
    state.PauseTiming();
    modes.Set(island::GamePlayMode::Normal);
    state.ResumeTiming();
  }
  // Released while the view and the handler it was given still exist; both are destroyed just
  // below.
  manager.Release();
  state.counters["views"] = park_tree::kBuildings;
  host::DestroyNow(handler.gameObject());
  park.Hide();
}
BENCHMARK(BM_EnterFeedMode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
