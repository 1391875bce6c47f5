// The cards popup over the shipped balance, its collections and English texts, with 60 cards.
//
// Opening on the collection: the cards popup made from its template once, then opened on the
// collection again and again: its grid's elements made and ordered (names translated once each),
// the visible items bound and drawn, and laid out in the canvas update; the target is under 3 ms.
//
// Scrolling: the grid moved by a unit up and down in the middle of a row, no item entering or
// leaving: the allocations of a step are counted (allocs_per_step; the target is 0). A frame that
// recycles one row of items, with its allocations reported (allocs_per_frame; no target).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "app/properties/properties_file_parser.h"
#include "cards/cards_manager.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/cards/cards_popup.h"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"

#include "counting_allocator.h"
#include "scroll_frames.h"

#include "shipped_asset_store.h"

namespace {

using namespace fernwake;

// Measures opening the cards popup and scrolling its grid, over a park whose cards are generated
// as balance text and parsed into records. CardsScene owns the services, the cards and the model
// that the popup view reads. A benchmark asks it for a view, requests the popup through the park's
// popup manager, runs a canvas update, and only then has Shown fetch the grid. The scroll
// benchmarks do this through OpenCollection, which keeps the popup open for its own lifetime.
constexpr int CardCount = 60;

// Writes one block of balance text per card, each under its own key prefix such as "benchCard0.",
// so the parser can tell the records apart. Species are dealt round robin: with 7 species, card 7
// gets the first one again. At least one shipped animal is required, since the index is taken
// modulo the species count.
std::string BenchCards(const app::Properties& shipped) {
  std::vector<std::string> species;
  for (const app::AnimalProperties& animal : shipped.AllAnimalProperties())
    species.push_back(foundation::EnumExtensions::EnumName(animal.AnimalType()));
  std::string text;
  for (int i = 0; i < CardCount; ++i) {
    const std::string k = "benchCard" + std::to_string(i) + ".";
    text += k + "type = card\n" + k + "stringReference = card_triceratops\n" + k + "animalType = " +
            species[static_cast<size_t>(i) % species.size()] + "\n" + k + "unlockLevel = 1\n" + k +
            "purchaseCosts = []\n" + k + "sellValue = CardDust,3\n" + k + "availabilityType = AlwaysAvailable\n";
  }
  return text;
}

// The member order carries the setup: the park comes first, the card text is built from its
// properties, the records from the parsed tree, and the card manager from the records. The
// constructor body runs after all of them, so it can point the model at finished objects. The
// model holds plain pointers into the scene and must not be used beyond it.
struct CardsScene {
  CardsScene() {
    host::EngineLog::SetEcho(false);
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections.All());
    model.Manager = &park.popups;
    model.Game = &park.gameState;
    model.Stats = &park.stats;
    model.Balance = &park.properties;
    model.Cards = &cards;
    // Earns two copies of every third card, indices 0, 3, up to 57, so 20 of the 60 are given and
    // the grid holds both kinds. A card's identifier doubles as its currency name here.
    for (int i = 0; i < CardCount; i += 3)
      park.gameState.EarnCurrencies(app::Currency(cards.Cards()[static_cast<size_t>(i)]->Identifier(), 2),
                                    foundation::CurrenciesEarnedReason::Unknown);
  }
  // Localization is shared by the whole process, so it is reset for whichever scene is built next.
  ~CardsScene() { foundation::Localization::ResetForTesting(); }
  // The component belongs to the host object created here; callers only borrow the reference.
  popups::PopupManagerView& NewView() {
    host::GameObject& object = host::GameObject::Create("Popups");
    auto& view = object.Add<popups::PopupManagerView>();
    view._popupTemplates = {views::CardsPopup::Template()};
    view.Initialize(park.popups, model, popups::PopupViewModel(&camera, nullptr, nullptr));
    return view;
  }
  // Returns the grid only if the popup is on top, its collection view exists, and it has both
  // elements and visible items. Call it after a canvas update, which lays the items out. On
  // failure the run is already marked as skipped, so callers only need to stop when they get null.
  static views::CardsCollectionRecyclerScrollRect* Shown(popups::PopupManagerView& view, benchmark::State& state) {
    auto* popup = dynamic_cast<views::CardsPopup*>(view.TopPopup());
    views::CardsCollectionRecyclerScrollRect* list =
        popup != nullptr && popup->_collectionContentView ? popup->_collectionContentView->_list.get() : nullptr;
    if (list == nullptr || !list->Elements() || list->Elements()->empty() || list->VisibleViewCount() == 0) {
      state.SkipWithError("the cards popup did not show its grid");
      return nullptr;
    }
    state.counters["elements"] = static_cast<double>(list->Elements()->size());
    state.counters["shown"] = static_cast<double>(list->VisibleViewCount());
    return list;
  }

  // First member, so the host exists before the camera below creates a game object, and it is
  // destroyed last.
  host::HeadlessHost fx;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  bench::ShippedAssetStore store;
  ui::UiAssetCollections collections{store};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "BENCH"};
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(BenchCards(park.properties));
  std::vector<app::CardProperties> records = app::CardProperties::CreateAll(*tree);
  cards::CardsManager cards{{}, park.gameState, park.stats, records, park.properties.AllAnimalProperties()};
  popups::testing::TestPopupModel model;
};

void BM_CardsPopupOpenOnCollection(benchmark::State& state) {
  CardsScene scene;
  popups::PopupManagerView& view = scene.NewView();
  // The view is made once and reused, as in the game: the first opening builds it.
  auto first = std::make_shared<app::CardsPopupRequest>(app::CardsTab::Collection);
  scene.park.popups.RequestSinglePopup(first);
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.park.popups.ClosePopup(first, true);
  scene.fx.Step();
  for (auto _ : state) {
    auto request = std::make_shared<app::CardsPopupRequest>(app::CardsTab::Collection);
    scene.park.popups.RequestSinglePopup(request);
    // Kept inside the timed part because the grid is laid out here, not in the request.
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    // Marking the run as skipped does not end the loop by itself, hence the break.
    if (CardsScene::Shown(view, state) == nullptr) break;
    scene.park.popups.ClosePopup(request, true);
    scene.fx.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CardsPopupOpenOnCollection)->Unit(benchmark::kMicrosecond);

// Opens the popup on construction and closes it on destruction. Declare it after the scene, so
// that it closes while the scene's popup manager is still alive. The list stays null if the grid
// did not show, and the popup is closed even then.
struct OpenCollection {
  OpenCollection(CardsScene& scene, benchmark::State& state) : scene(scene), view(scene.NewView()) {
    scene.park.popups.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    list = CardsScene::Shown(view, state);
  }
  ~OpenCollection() { scene.park.popups.ClosePopup(request, true); }

  CardsScene& scene;
  popups::PopupManagerView& view;
  std::shared_ptr<app::CardsPopupRequest> request = std::make_shared<app::CardsPopupRequest>(app::CardsTab::Collection);
  views::CardsCollectionRecyclerScrollRect* list = nullptr;
};

void BM_CardsGridScrollStepWithoutViewChange(benchmark::State& state) {
  CardsScene scene;
  OpenCollection open(scene, state);
  if (open.list == nullptr) return;
  views::CardsCollectionRecyclerScrollRect& list = *open.list;
  // Moves away from the top edge, so there is room to scroll both ways; with 4 columns the target
  // is element 24.
  list.ScrollToElement(6 * list.Columns());
  host::CanvasUpdateRegistry::PerformUpdate();
  const float middle = list.verticalNormalizedPosition();
  const float unit = 0.001f;
  // Visits both end positions once before counting, so work done only on a first visit is not
  // charged to the steps.
  list.SetVerticalNormalizedPosition(middle + unit);
  list.SetVerticalNormalizedPosition(middle - unit);
  const size_t shown = list.VisibleViewCount();
  long steps = 0, made = 0;
  float offset = unit;
  for (auto _ : state) {
    // The sign flips before use, so the passes alternate between middle - 0.001 and middle +
    // 0.001.
    offset = -offset;
    // The counter is read right around the scroll call, which keeps the loop's own work out of the
    // sum.
    const size_t before = bench::g_allocations.load(std::memory_order_relaxed);
    list.SetVerticalNormalizedPosition(middle + offset);
    made += static_cast<long>(bench::g_allocations.load(std::memory_order_relaxed) - before);
    ++steps;
  }
  // The per-step figure describes scrolling with a constant set of views, so a changed count
  // invalidates the run.
  if (list.VisibleViewCount() != shown) state.SkipWithError("an item entered or left");
  state.counters["views"] = static_cast<double>(shown);
  state.counters["allocs_per_step"] = steps > 0 ? static_cast<double>(made) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_CardsGridScrollStepWithoutViewChange)->Unit(benchmark::kMicrosecond);

void BM_CardsGridScrollFrame(benchmark::State& state) {
  CardsScene scene;
  OpenCollection open(scene, state);
  if (open.list == nullptr) return;
  bench::RunScrollFrames(state, *open.list, 6);
}
BENCHMARK(BM_CardsGridScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
