// The milestone event popup on the shipped balance, collections and texts, over an event of 30
// milestones with currency rewards:
// - the open on the Rewards tab with the track drawn (request, the row built from the pool, the
//   first canvas update). Target: under 3 ms.
// - one frame of the intro scroll and one of the gold-pass sweep. Each reports the allocations it
//   made, which must be 0: the items come from the pool and the sequences keep their state.
// Run from the repository or with FERNWAKE_SOURCE_DIR set, so the shipped balance is found.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tests/milestones/test_milestones_kind.h"
#include "../tests/popups/test_popup_model.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/tutorial/dialog_intermediary.h"
#include "counting_allocator.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/core/log.h"
#include "host/storage/resources.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas_update.h"
#include "popups/popup_manager_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/milestones/milestones_event_popup.h"

namespace {

using namespace fernwake;
using milestones::testing::TestMilestonesEvent;

// The required lines come first, then one group per milestone, counted from 1 so that the numbers
// differ from group to group: i = 3 gives "m3", 30, "[Gold,3]" and "[Cash,300]". With zero
// milestones just the required lines are returned.
std::vector<std::string> Track(int milestones) {
  std::vector<std::string> lines = milestones::testing::RequiredLines();
  for (int i = 1; i <= milestones; ++i) {
    auto more = milestones::testing::MilestoneLines("m" + std::to_string(i), 10 * i, "[Gold," + std::to_string(i) + "]",
                                                    "[Cash," + std::to_string(100 * i) + "]");
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

// The members point at and refer to one another, so their declaration order matters: each is built
// after those its initializer uses and destroyed before them. The constructor body then wires what
// needs all of them.
struct Scene {
  Scene() {
    host::EngineLog::SetEcho(false);
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    model.Manager = &manager;
    model.Balance = &properties;
    model.Game = &gameState;
    host::GameObject& object = host::GameObject::Create("Popups");
    view = &object.Add<popups::PopupManagerView>();
    view->_popupTemplates = {views::MilestonesEventPopup::Template()};
    view->Initialize(manager, model, popups::PopupViewModel(&camera, nullptr, nullptr));
    // The dependencies are filled before the event is built from them, and they stay a member
    // because a replacement event is built from the same set.
    dependencies.RoutineRunner = &runner;
    dependencies.PopupManager = &manager;
    dependencies.GameState = &gameState;
    dependencies.Properties = &properties;
    event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", Track(30)), dependencies);
    event->Initialize();
    // The points are earned once the event is initialized. 95 lies between the ninth milestone's
    // number, 90, and the tenth's, 100.
    gameState.EarnCurrencies(app::Currency("ZovUzidEventPoint", 95), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  }
  // This body runs before any member is destroyed, so the manager, the view and the runner still
  // exist while the popups close, a frame passes and the event is released.
  ~Scene() {
    manager.CloseAllPopups(true);
    fx.Step();
    event->Release();
  }
  // The request points at the event held at the time of the call, so one made before the event is
  // replaced must not be used to open a popup afterwards.
  std::shared_ptr<tutorials::MilestonesEventPopupRequest> Request() {
    return std::make_shared<tutorials::MilestonesEventPopupRequest>(
        event.get(), host::LifetimePtr<tutorials::IMilestonesEvent>(*event, event->MilestonesLifetime()),
        tutorials::MilestonesEventTab::Rewards, nullptr);
  }
  // Null when nothing is on top or when the top popup is of another type, so callers check the
  // result before using it.
  views::MilestonesEventPopup* Popup() const { return dynamic_cast<views::MilestonesEventPopup*>(view->TopPopup()); }

  // Declared first, so the host exists before the camera's object is created further down and
  // outlives every other member.
  host::HeadlessHost fx{1.0f / 60};
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*::host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3},
                                      runner, "FRIEND-1"};
  app::DialogIntermediary dialogs;
  app::PopupManager manager{dialogs};
  economy::GameStats stats{persistence::StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                           economy::CardRecords::From(properties)};
  // The manager, runner, properties, steps and stats passed here must all stay declared above this
  // member.
  economy::GameState gameState{persistence::StorageDictionary{}, properties.MultiplierProperties(), manager, runner,
                               properties.GameStateProperties(), steps, stats, economy::BalanceCurrencies{}};
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  popups::testing::TestPopupModel model;
  // Set in the constructor; the "Popups" object owns the view, not this struct.
  popups::PopupManagerView* view = nullptr;
  events::EventBase::Dependencies dependencies;
  // Declared last, so it is destroyed first, while everything its dependencies point to is still
  // alive.
  std::unique_ptr<TestMilestonesEvent> event;
};

void BM_MilestonesEventPopupOpen(benchmark::State& state) {
  Scene scene;
  // The first open builds the pool's items; every later one reuses them.
  auto first = scene.Request();
  scene.manager.RequestSinglePopup(first);
  host::CanvasUpdateRegistry::PerformUpdate();
  scene.manager.ClosePopup(first, true);
  scene.fx.Step();
  // The clock runs just for the request call and the canvas update; making the request, checking
  // the result and closing are paused.
  for (auto _ : state) {
    state.PauseTiming();
    auto request = scene.Request();
    state.ResumeTiming();
    scene.manager.RequestSinglePopup(request);
    host::CanvasUpdateRegistry::PerformUpdate();
    state.PauseTiming();
    views::MilestonesEventPopup* popup = scene.Popup();
    // A 30-milestone track shows 29 items here, so changing the count given to Track means
    // changing this number too. The null test must come first, and the break is needed because
    // SkipWithError does not leave the loop by itself.
    if (popup == nullptr || popup->_rewardsContent->_rewardsContainer->Items().size() != 29) {
      state.SkipWithError("the popup did not open with its track");
      break;
    }
    scene.manager.ClosePopup(request, true);
    scene.fx.Step();
    state.ResumeTiming();
  }
}
// Reported in microseconds, so the 3 ms target reads as 3,000.
BENCHMARK(BM_MilestonesEventPopupOpen)->Unit(benchmark::kMicrosecond);

// One frame of a running sequence; `sweep` picks the gold-pass sweep, else the intro.
void RunSequenceFrames(benchmark::State& state, bool sweep) {
  Scene scene;
  auto request = scene.Request();
  scene.manager.RequestSinglePopup(request);
  scene.fx.Step();
  views::MilestonesEventPopup* popup = scene.Popup();
  if (popup == nullptr) {
    state.SkipWithError("the popup did not open");
    return;
  }
  auto& rewards = *popup->_rewardsContent->_rewardsContainer;
  size_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool running = sweep ? rewards.IsSweepRunning() : rewards.IsIntroRunning();
    if (!running) {
      if (sweep) {
        // The sweep starts after the popup's other animations, the intro included on the first
        // pass. The cap of 600 steps, ten seconds at 1/60 each, keeps this wait finite.
        for (int i = 0; i < 600 && popup->IsAnimating(); ++i) scene.fx.Step();
        rewards.StartGoldPassPurchasedAnimation();
      } else {
        scene.manager.ClosePopup(request, true);
        scene.fx.Step();
        // Each game start shows the intro once per event: a fresh event name gives it again.
        scene.event->Release();
        scene.event = std::make_unique<TestMilestonesEvent>(3600, events::ZovUzidEventSpecs("R-1", "", Track(30)),
                                                            scene.dependencies);
        scene.event->Initialize();
        // The old request refers to the event just replaced, so a new one is made before opening
        // again.
        request = scene.Request();
        scene.manager.RequestSinglePopup(request);
        scene.fx.Step();
        popup = scene.Popup();
      }
      // One untimed step after a restart keeps the sequence's first frame out of both the time and
      // the allocation count.
      scene.fx.Step();
    }
    // Read after any restart, so that the allocations of reopening or starting the sequence are
    // not charged to the frame.
    const size_t before = bench::g_allocations.load();
    state.ResumeTiming();
    scene.fx.Step();
    state.PauseTiming();
    allocations += bench::g_allocations.load() - before;
    ++frames;
    state.ResumeTiming();
  }
  // An average over all measured frames, so a rare allocation still shows: 3 in 600 frames give
  // 0.005. The test for zero frames avoids dividing by zero when the loop never ran.
  state.counters["allocations_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_MilestonesEventPopupIntroFrame(benchmark::State& state) { RunSequenceFrames(state, false); }
BENCHMARK(BM_MilestonesEventPopupIntroFrame)->Unit(benchmark::kMicrosecond);

void BM_MilestonesEventPopupSweepFrame(benchmark::State& state) { RunSequenceFrames(state, true); }
BENCHMARK(BM_MilestonesEventPopupSweepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
