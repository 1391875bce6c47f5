#pragma once
// The game the HUD's boost and event strips run in, over the live-event doubles (for the strips'
// test fixture, the benchmark and the fuzz target): the host ticked by fixed frames, the trusted
// clock, the game's routine runner, a popup queue without views and the roster double. And the
// strips themselves outside a fixture: a boosts manager over the roster and the four strips on one
// canvas, which goes first when they go, as at a scene switch.

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/boosts/boosts_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/testing/headless_host.h"
#include "views/hud/hud_boost_event_templates.h"

#include "live_event_doubles.h"

namespace fernwake::views::testing {

struct HUDStripGame {
  explicit HUDStripGame(float frame) : fx{frame} {}
  HUDStripGame(const HUDStripGame&) = delete;
  HUDStripGame& operator=(const HUDStripGame&) = delete;

  host::HeadlessHost fx;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 5, 1, 10, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  FakeRoster roster{runner};
  NoFacilities island;
};

struct HUDEventStrips : HUDStripGame {
  explicit HUDEventStrips(float frame) : HUDStripGame(frame) {}
  ~HUDEventStrips() { host::DestroyNow(canvas); }

  // Binds the strips to the roster, the boosts manager and the popup queue; the caller chooses
  // whether the roster and the boosts are filled before.
  void InitializeStrips() {
    boosts.Initialize(popups, manager);
    offered.Initialize(roster, popups);
    horizontal.Initialize(roster, nullptr, nullptr);
    vertical.Initialize(roster, nullptr, nullptr);
  }

  economy::BoostsManager manager{persistence::StorageDictionary(), runner, island, roster};
  host::GameObject& canvas = host::GameObject::Create("HUD");
  HUDBoostsButtonsView& boosts = host::Instantiate(HUDBoostsButtonsViewTemplate(), &canvas);
  HUDAvailableEventBoostsButtonsView& offered = host::Instantiate(HUDAvailableEventBoostsButtonsViewTemplate(), &canvas);
  HorizontalHUDEventButtonsView& horizontal = host::Instantiate(HorizontalHUDEventButtonsViewTemplate(), &canvas);
  VerticalHUDEventButtonsView& vertical = host::Instantiate(VerticalHUDEventButtonsViewTemplate(), &canvas);
};

}  // namespace fernwake::views::testing
