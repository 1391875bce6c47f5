// A host frame of the HUD's boost and event strips at their busiest: 20 organizers of every kind in
// the roster (running, announcing their start, milestone events offering boosts), 10 running boosts
// (the collect-profit one and event boosts), all four strips bound. BM_HUDFrameWithRosterEvent
// raises one roster event a frame (an organizer announced again, the commonest event); the target
// is under 0.1 ms a frame. BM_HUDFrameQuiet runs frames without roster events and counts their
// allocations. The strips themselves allocate nothing then, nor does queueing the rings' images for
// their redraw (every 0.1 s); what a quiet frame still allocates is each countdown label formatting
// its text once a second.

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
#include "host/testing/headless_host.h"
#include "views/hud/hud_boost_event_templates.h"

#include "counting_allocator.h"
#include "../tests/views/hud/hud_event_strips.h"
#include "../tests/views/hud/live_event_doubles.h"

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
      if (auto* m = dynamic_cast<views::testing::FakeMilestonesEvent*>(o.RunningEvent())) m->boosts->canStart = true;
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

}  // namespace

BENCHMARK(BM_HUDFrameWithRosterEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HUDFrameQuiet)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
