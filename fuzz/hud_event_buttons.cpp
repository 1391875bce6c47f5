// Drives the HUD's boost and event strips with arbitrary steps over the live-event doubles and
// real milestone events of the test kind:
// organizers of every event type joining in any state (with or without a pre-start button), moving
// between states, their events changing state or being dropped without a word, organizers leaving
// the roster, time passing (events and boosts running out), boosts starting (the collect-profit
// one and event boosts of any organizer) and being cancelled, milestone events' boost offers coming
// and going with their videos, and their milestones' unclaimed rewards changing with the points,
// the gold pass and collects. After every step:
// - no visible event button lacks an organizer, and no strip shows more than its maximum;
// - every visible boost button shows a running boost, and at most three show;
// - an offered-boost button whose event went (dropped without a word) does nothing when tapped;
// - nothing threw or logged an exception.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
// Doubles shared with the tests.
#include "../tests/views/hud/hud_event_strips.h"
#include "../tests/views/hud/hud_milestones_events.h"
#include "../tests/views/hud/live_event_doubles.h"
#include "../tests/support/minimal_balance.cpp"
#include "fuzz_bytes.h"

namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
namespace views = fernwake::views;
namespace app = fernwake::app;
using views::testing::EventOrganizerState;
using views::testing::EventState;
using views::testing::FakeOrganizer;

namespace {

using Bytes = FuzzBytes;

constexpr float kFrame = 0.05f;

struct World : views::testing::HUDEventStrips {
  World() : HUDEventStrips(kFrame) { InitializeStrips(); }

  FakeOrganizer* Pick(Bytes& in) {
    const auto& all = roster.Organizers();
    return all.empty() ? nullptr : all[in.Next() % all.size()].get();
  }
  static EventOrganizerState State(uint8_t b) { return static_cast<EventOrganizerState>(b % 6); }

  void Run(Bytes& in) {
    switch (in.Next() % 10) {
      case 0: {
        if (roster.Organizers().size() >= 12) break;
        const uint8_t b = in.Next();
        FakeOrganizer& o = roster.Add("e" + std::to_string(next++), static_cast<foundation::EventType>(b % 8),
                                      State(b / 8), 1 + in.Next() * 7.0, false);
        o.showPreStartButton = b & 0x80;
        roster.Announce(o);
        break;
      }
      case 1:
        if (FakeOrganizer* o = Pick(in)) roster.Move(*o, State(in.Next()), 1 + in.Next() * 7.0);
        break;
      case 2:
        if (FakeOrganizer* o = Pick(in); o && o->Scripted())
          o->Scripted()->SetState(static_cast<EventState>(1 + in.Next() % 4));
        break;
      case 3:
        if (FakeOrganizer* o = Pick(in)) roster.Remove(*o);
        break;
      case 4: {
        // Time passes: timers of events and boosts run out.
        const int frames = 1 + in.Next() % 40;
        const double step = 1 + in.Next() % 120;
        for (int i = 0; i < frames; ++i) {
          clock.Advance(step);
          fx.Step(1);
        }
        break;
      }
      case 5: {
        const uint8_t b = in.Next();
        const int minutes = 1 + in.Next() % 30;
        FakeOrganizer* o = Pick(in);
        if (b % 3 == 0 || o == nullptr) {
          manager.TryStartBoost(economy::CollectProfitBoostParameters(minutes));
        } else if (b % 3 == 1) {
          manager.TryStartBoost(economy::MilestonesEventMultipliedEventCurrencyBoostParameters(minutes, o->Identifier(),
                                                                                                 b & 8, 2));
        } else {
          manager.TryStartBoost(economy::MilestonesEventWalkerEventCurrencyBoostParameters(minutes, o->Identifier(), b & 8));
        }
        break;
      }
      case 6: {
        const auto& active = manager.ActiveBoosts();
        if (!active.empty()) {
          std::shared_ptr<economy::IBoost> boost = active[in.Next() % active.size()];
          boost->Process().CancelAction();
        }
        break;
      }
      case 7:
        if (FakeOrganizer* o = Pick(in)) events.SetVideoReady(o->Identifier(), in.Next() & 1);
        break;
      case 8:
        // The event goes without a word; the organizer tells later, or never.
        if (FakeOrganizer* o = Pick(in)) o->SetEvent(nullptr);
        break;
      case 9: {
        const uint8_t b = in.Next();
        if (b % 3 == 0) {
          events.SetPoints(in.Next() % 25);
        } else if (FakeOrganizer* o = Pick(in)) {
          auto* event = views::testing::HUDMilestonesEvents::Of(*o);
          if (event == nullptr) break;
          if (b % 3 == 1) {
            event->SetGoldPassPurchased();
          } else if (const auto milestones = event->Milestones(); !milestones.empty()) {
            milestones[in.Next() % milestones.size()]->Collect();
            events.CollectRewardPopups();
          }
        }
        break;
      }
    }
    fx.Step(1);
  }

  void Check() {
    for (const views::BaseHUDEventButtonsView* strip : {static_cast<views::BaseHUDEventButtonsView*>(&horizontal),
                                                        static_cast<views::BaseHUDEventButtonsView*>(&vertical)}) {
      int visible = 0;
      for (const auto& button : strip->EventButtonViews()) {
        if (!button || !button->gameObject().activeSelf()) continue;
        ++visible;
        if (button->Organizer() == nullptr) Fail("a visible event button has no organizer");
      }
      if (visible > strip->MaxButtonsVisible()) Fail("an event strip shows more than its maximum");
    }
    int boostsVisible = 0;
    for (const auto& button : boosts.BoostButtonViews()) {
      if (!button || !button->gameObject().activeSelf()) continue;
      ++boostsVisible;
      economy::IBoost* boost = button->Boost();
      if (boost == nullptr || !boost->Process().IsRunning()) Fail("a visible boost button shows no running boost");
    }
    if (boostsVisible > views::HUDBoostsButtonsView::MaxButtonsVisible) Fail("the boost strip shows more than three");
    // An event dropped without a word leaves its offer until the next rebuild; a tap on it does nothing.
    for (const auto& button : offered.ShownButtons()) {
      if (!button || button->MilestonesEvent() != nullptr) continue;
      const size_t open = popups.OpenedPopupRequests().size();
      button->OnClicked();
      if (popups.OpenedPopupRequests().size() != open) Fail("an offer whose event is gone opened a popup");
    }
    if (fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  }

  [[noreturn]] static void Fail(const char* what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error(std::string("hud_event_buttons: ") + what);
    std::abort();
  }

  views::testing::HUDMilestonesEvents events{roster, runner, popups, &manager};
  int next = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
