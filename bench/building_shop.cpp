// The building shop over the shipped balance, its collections and English texts.
//
// Filter and sort: the shop buildings of every type listed for a level-1 player and ordered by the
// shop's comparer (names translated once each), reported.
//
// First open: the shop popup made from its template and opened on its habitats for a new player,
// its grid filled and its visible items and the info panel drawn, then laid out in its first
// canvas update; the target is under 2 ms.
//
// Scrolling: the decorations grid (the shipped decorations and 60 more, so that it scrolls) moved
// by a unit up and down in the middle of a row, no item entering or leaving: the allocations of a
// step are counted (allocs_per_step; the target is 0). A frame that recycles one row of items (the
// views leaving go to the pool, those entering are bound and drawn), with its allocations reported
// (allocs_per_frame; no target).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/popups/hud_popup_requests.h"
#include "app/tutorial/dialog_intermediary.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "island/buildings_manager.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/building_image.h"
#include "views/shop/building_shop_rules.h"
#include "views/shop/tarn_shop_popup.h"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"

#include "counting_allocator.h"
#include "scroll_frames.h"

#include "shipped_asset_store.h"

namespace {

using namespace fernwake;
using foundation::BuildingType;

constexpr int ExtraDecorations = 60;

const std::string& ShippedBalance() {
  static const std::string text = host::Resources::LoadText("fern.objects.properties").value_or("");
  return text;
}

// The shipped balance with more shop decorations, so that their grid scrolls.
bool UseShopBalance() {
  std::string text = ShippedBalance();
  for (int i = 0; i < ExtraDecorations; ++i) {
    const std::string key = "shopBench" + std::to_string(i);
    text += "\n" + key + ".type = decoration\n" + key + ".blocksX = 1\n" + key + ".blocksY = 1\n" + key +
            ".surface = Grass\n" + key + ".constructionDurationSeconds = 0\n" + key + ".demolishDurationSeconds = 0\n" +
            key + ".stringReference = parkbench\n" + key + ".buildingRarity = Common\n" + key +
            ".availability = Shop\n" + key + ".decorationType = Bench\n" + key + ".constructionCost = Cash,50\n";
  }
  host::Resources::SetOverrideForTesting("fern.objects.properties", text);
  return true;
}

// No copies anywhere: a new player's park.
struct NoCopies final : island::IIslandBuildingCounts, island::IBuildingWarehouseCounts {
  int32_t GetTotalBuildingCount(std::string_view) const override { return 0; }
  int32_t GetObtainedBuildingCount(std::string_view, foundation::BuildingObtainSource) const override { return 0; }
  int32_t GetBuildingCount(std::string_view) const override { return 0; }
};

struct NoSale final : ui::ShopManager {
  bool TryGetAnyActiveSaleEventProcess(foundation::CurrencyType, foundation::IRoutineAction*& process) override {
    process = nullptr;
    return false;
  }
};

struct ShopScene {
  ShopScene() {
    host::EngineLog::SetEcho(false);
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
      host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections.All());
    views::GlobalObjectPools::Create();
    model.Manager = &park.popups;
    model.Game = &park.gameState;
    model.Balance = &park.properties;
    model.Buildings = &buildings;
    model.Cranes = &park.cranes;
    model.Shop = &noSale;
  }
  ~ShopScene() {
    views::GlobalObjectPools::ResetForTesting();
    foundation::Localization::ResetForTesting();
    host::Resources::SetOverrideForTesting("fern.objects.properties", ShippedBalance());
  }
  popups::PopupManagerView& NewView() {
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {views::TARNShopPopup::Template()};
    view.Initialize(park.popups, model, popups::PopupViewModel(&camera, nullptr, nullptr));
    return view;
  }
  static views::ShopBuildingsRecyclerScrollRect* Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::TARNShopPopup*>(view.TopPopup());
    views::TARNShopPopupBuildingContent* content = popup != nullptr ? popup->ActiveContent() : nullptr;
    views::ShopBuildingContent* sub = content != nullptr ? content->ActiveSubContent() : nullptr;
    views::ShopBuildingsRecyclerScrollRect* list = sub != nullptr ? sub->_list.get() : nullptr;
    if (list == nullptr || !list->Elements() || list->Elements()->empty() || list->VisibleViewCount() == 0) {
      state.SkipWithError("the shop did not show its grid");
      return nullptr;
    }
    state.counters["elements"] = static_cast<double>(list->Elements()->size());
    state.counters["shown"] = static_cast<double>(list->VisibleViewCount());
    return list;
  }

  host::HeadlessHost fx;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  bool balance = UseShopBalance();
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "BENCH"};
  NoCopies copies;
  NoSale noSale;
  island::BuildingsManager buildings{persistence::StorageDictionary{}, park.gameState, copies, copies, park.properties};
  popups::testing::TestPopupModel model;
};

void BM_ShopFilterAndSort(benchmark::State& state) {
  ShopScene scene;
  const app::Properties& properties = scene.park.properties;
  const auto records = properties.BuildingPropertiesList().GetBuildings(foundation::BuildingAvailability::Shop,
                                                                        BuildingType::AllBuildings);
  size_t listed = 0;
  for (auto _ : state) {
    auto elements = views::FilterShopBuildings(records, properties.AllAnimalProperties(), {1, 20, true, true});
    views::TARNShopPopupComparer(1).Sort(elements);
    listed = elements.size();
    benchmark::DoNotOptimize(elements.data());
  }
  state.counters["buildings"] = static_cast<double>(records.size());
  state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_ShopFilterAndSort)->Unit(benchmark::kMicrosecond);

void BM_ShopPopupFirstOpen(benchmark::State& state) {
  ShopScene scene;
  for (auto _ : state) {
    state.PauseTiming();
    popups::PopupManagerView& view = scene.NewView();
    auto request = std::make_shared<app::ShopPopupRequest>(BuildingType::Habitat);
    state.ResumeTiming();
    scene.park.popups.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    if (ShopScene::Shown(view, state) == nullptr) break;
    scene.park.popups.ClosePopup(request, true);
    host::DestroyNow(view.gameObject());
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShopPopupFirstOpen)->Unit(benchmark::kMicrosecond);

struct OpenDecorations {
  explicit OpenDecorations(ShopScene& scene, benchmark::State& state) : scene(scene), view(scene.NewView()) {
    scene.park.popups.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    list = ShopScene::Shown(view, state);
  }
  ~OpenDecorations() { scene.park.popups.ClosePopup(request, true); }

  ShopScene& scene;
  popups::PopupManagerView& view;
  std::shared_ptr<app::ShopPopupRequest> request = std::make_shared<app::ShopPopupRequest>(BuildingType::Decoration);
  views::ShopBuildingsRecyclerScrollRect* list = nullptr;
};

void BM_ShopGridScrollStepWithoutViewChange(benchmark::State& state) {
  ShopScene scene;
  OpenDecorations open(scene, state);
  if (open.list == nullptr) return;
  views::ShopBuildingsRecyclerScrollRect& list = *open.list;
  // Half a row into row 8: no row edge is near the viewport's edges.
  list.ScrollToElement(8 * list.Columns());
  host::CanvasUpdateRegistry::PerformUpdate();
  const float middle = list.verticalNormalizedPosition();
  const float unit = 0.001f;
  list.SetVerticalNormalizedPosition(middle + unit);
  list.SetVerticalNormalizedPosition(middle - unit);
  const size_t shown = list.VisibleViewCount();
  long steps = 0, made = 0;
  float offset = unit;
  for (auto _ : state) {
    offset = -offset;
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    list.SetVerticalNormalizedPosition(middle + offset);
    made += static_cast<long>(bench::g_allocations.load(std::memory_order_relaxed) - before);
    ++steps;
  }
  if (list.VisibleViewCount() != shown) state.SkipWithError("an item entered or left");
  state.counters["views"] = static_cast<double>(shown);
  state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(made) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_ShopGridScrollStepWithoutViewChange)->Unit(benchmark::kMicrosecond);

void BM_ShopGridScrollFrame(benchmark::State& state) {
  ShopScene scene;
  OpenDecorations open(scene, state);
  if (open.list == nullptr) return;
  // Rows 8 and 9 at the viewport's top in turn.
  bench::RunScrollFrames(state, *open.list, 8);
}
BENCHMARK(BM_ShopGridScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
