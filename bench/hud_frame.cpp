// A host frame of the HUD's boost and event strips at their busiest: 20 organizers of every kind in
// the roster (running, announcing their start, milestone events offering boosts), 10 running boosts
// (the collect-profit one and event boosts), all four strips bound. BM_HUDFrameWithRosterEvent
// raises one roster event a frame (an organizer announced again, the commonest event); the target
// is under 0.1 ms a frame. BM_HUDFrameQuiet runs frames without roster events and counts their
// allocations. The strips themselves allocate nothing then, nor does queueing the rings' images for
// their redraw (every 0.1 s); what a quiet frame still allocates is each countdown label formatting
// its text once a second.

//
// BM_BoundHUDFrameSteady: the game scene's HUD tree bound as the game binds it (bars, level views,
// crane bar, buttons, the flyers' target finder) to a grown park's game state on the shipped
// balance (level 20, a park's cash and gold), frames with nothing happening; the target is under
// 0.1 ms a frame with no allocation. BM_BoundHUDFrameThirtyFlyers: the same HUD while bursts of 30
// flyers (cash, then gold) leave and land in their bars, one burst after the other; the target is
// under 0.5 ms a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/boosts/boost_parameters.h"
#include "economy/boosts/boosts_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/assets/asset_store.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "popups/hud/hud_region.h"
#include "popups/hud/hud_region_updater.h"
#include "foundation/time/timing_view.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/flying/building_currency_animator.h"
#include "ui/flying/currency_animation_spawner.h"
#include "ui/flying/currency_animator.h"
#include "views/hud/hud_boost_event_templates.h"
#include "views/hud/hud_view.h"

#include "counting_allocator.h"
#include "../tests/views/hud/hud_event_strips.h"
#include "../tests/views/hud/hud_milestones_events.h"
#include "../tests/views/hud/live_event_doubles.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"
#include "../tests/support/minimal_balance.cpp"

namespace {

namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace views = fernwake::views;
namespace app = fernwake::app;
using views::testing::EventOrganizerState;
using foundation::EventType;

constexpr float kFrame = 1.0f / 60.0f;

struct HUD : views::testing::HUDEventStrips {
  HUD() : HUDEventStrips(kFrame) {
    const EventType types[] = {EventType::EmergencyExpansions, EventType::ContentPack, EventType::MunchingMadness,
                               EventType::ZovUzid,             EventType::ZuderAdazuv, EventType::SingleIAPSale,
                               EventType::CurrencyIAPSale};
    for (int i = 0; i < 20; ++i) {
      const EventOrganizerState state = i % 4 == 3 ? EventOrganizerState::PreStart : EventOrganizerState::Active;
      views::testing::FakeOrganizer& o =
          roster.Add("event" + std::to_string(i), types[i % 7], state, 3600.0 + 60.0 * i);
      events.SetVideoReady(o.Identifier(), true);
    }
    for (int i = 0; i < 10; ++i) {
      const std::string& id = roster.Organizers()[4]->Identifier();
      if (i % 2 == 0)
        manager.TryStartBoost(economy::CollectProfitBoostParameters(60 + i));
      else
        manager.TryStartBoost(economy::MilestonesEventWalkerEventCurrencyBoostParameters(60 + i, id, false));
    }
    InitializeStrips();
    // Past the first frames' start-up work.
    Frames(120);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(kFrame);
      fx.Step(1);
    }
  }

  // The milestone organizers run real events of the test kind, each offering its boost.
  views::testing::HUDMilestonesEvents events{roster, runner, popups, &manager};
};

void BM_HUDFrameWithRosterEvent(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  HUD hud;
  size_t next = 0;
  for (auto _ : state) {
    views::testing::FakeOrganizer& o = *hud.roster.Organizers()[next++ % hud.roster.Organizers().size()];
    hud.roster.Move(o, o.State());
    hud.Frames(1);
  }
  state.counters["buttons"] = static_cast<double>(hud.horizontal.EventButtonViews().size() +
                                                  hud.vertical.EventButtonViews().size() +
                                                  hud.boosts.BoostButtonViews().size() + hud.offered.ShownButtons().size());
}

void BM_HUDFrameQuiet(benchmark::State& state) {
  host::EngineLog::SetEcho(false);
  HUD hud;
  size_t allocations = 0;
  size_t allocatingFrames = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load();
    hud.Frames(1);
    const size_t made = bench::g_allocations.load() - before;
    allocations += made;
    if (made != 0) ++allocatingFrames;
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["allocating_frames_share"] = static_cast<double>(allocatingFrames) / frames;
}

// The game scene's HUD over the shipped balance, bound as the game scene's bootstrapper binds it.
struct BoundHUD {
  BoundHUD() {
    host::EngineLog::SetEcho(false);
    store.LoadFolder("Assets");
    collections = std::make_unique<fernwake::ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<fernwake::ui::AssetCollections>(collections->All());
    host::GameObject::Create("TimingView").Add<foundation::TimingView>().Initialize(&game.timing);
    host::GameObject& canvas = host::GameObject::Create("GameCanvas");
    canvas.Add<host::Canvas>();
    auto& regions = canvas.Add<fernwake::popups::HUDRegionUpdater>();
    host::GameObject& animation = host::GameObject::Create("CurrencyAnimation", &canvas);
    host::RectTransform::Ensure(animation);
    auto& spawner = animation.Add<fernwake::ui::CurrencyAnimationSpawner>(views::GameFlyingCurrencyTemplates());
    auto& animator = animation.Add<fernwake::ui::CurrencyAnimator>();
    auto& buildingAnimator = animation.Add<fernwake::ui::BuildingCurrencyAnimator>();
    hud = &host::Instantiate(views::HUDView::GameTemplate(), &canvas);
    for (fernwake::popups::HUDRegion* region : hud->gameObject().GetAllInChildren<fernwake::popups::HUDRegion>(true)) {
      regions._hudRegions.push_back(host::Ref<fernwake::popups::HUDRegion>(region));
    }

    // A grown park, reached without flights so that no level-up plays.
    game.gameState.EarnLevels(19);
    game.gameState.EarnCurrencies(app::Currencies{app::Currency("Cash", 4'500'000), app::Currency("Gold", 12'000)},
                                  foundation::CurrenciesEarnedReason::CheatMenu);

    model.Manager = &game.popups;
    model.Balance = &game.properties;
    model.Game = &game.gameState;
    model.GameTiming = &game.timing;
    spawner.Initialize(game.timing, nullptr, &camera);
    animator.Initialize(spawner, game.gameState, &game.cranes, nullptr);
    buildingAnimator.Initialize(spawner, nullptr);
    views::HUDView::Collaborators c;
    c.gameState = &game.gameState;
    c.balanceRoot = &game.properties;
    c.popupManager = &game.popups;
    c.popupModel = &model;
    c.craneManager = &game.cranes;
    c.helicopterManager = &game.helicopters;
    c.hudRegionUpdater = &regions;
    c.currencyAnimator = &animator;
    c.buildingCurrencyAnimator = &buildingAnimator;
    hud->Initialize(c);
    // Past the first frames' start-up work.
    Frames(120);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(kFrame);
      fx.Step(1);
    }
  }

  host::HeadlessHost fx{kFrame};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockInstalled{clock};
  fernwake::testing::ShippedParkServices game{fernwake::testing::ShippedRoutines::OnEngine, "BENCH"};
  host::AssetStore store;
  std::unique_ptr<fernwake::ui::UiAssetCollections> collections;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  fernwake::popups::testing::TestPopupModel model;
  views::HUDView* hud = nullptr;
};

void BM_BoundHUDFrameSteady(benchmark::State& state) {
  BoundHUD hud;
  size_t allocations = 0;
  for (auto _ : state) {
    const size_t before = bench::g_allocations.load();
    hud.Frames(1);
    allocations += bench::g_allocations.load() - before;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_BoundHUDFrameThirtyFlyers(benchmark::State& state) {
  BoundHUD hud;
  // 30 flyers leave 0.1 s apart and each flies 0.6 s: a burst is over within 4 s.
  constexpr int kBurstFrames = 240;
  int frame = 0;
  int bursts = 0;
  for (auto _ : state) {
    if (frame++ % kBurstFrames == 0) {
      state.PauseTiming();
      const char* name = bursts++ % 2 == 0 ? "Cash" : "Gold";
      hud.game.gameState.EarnCurrencies(app::Currency(name, 3000), foundation::CurrenciesEarnedReason::CheatMenu,
                                        economy::FlyingCurrenciesData(nullptr, 30, 1));
      state.ResumeTiming();
    }
    hud.Frames(1);
  }
  state.counters["bursts"] = static_cast<double>(bursts);
}

}  // namespace

BENCHMARK(BM_HUDFrameWithRosterEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HUDFrameQuiet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundHUDFrameSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundHUDFrameThirtyFlyers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
