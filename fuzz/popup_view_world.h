#pragma once
// What the popup-view targets keep for the whole run: the host ticked by 0.1 s frames, the trusted
// clock at a fixed time, the game's routine runner, the dialog intermediary, and the shipped assets
// with their collections registered across scenes. A target's World adds its balance and models.
#include <string>
#include <vector>

#include "app/tutorial/dialog_intermediary.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "foundation/time/trusted_clock.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"

struct PopupViewWorld {
  PopupViewWorld() {
    fernwake::foundation::TrustedClock::Install(&clock);
    store.LoadFolder("Assets");
    host::GameObject& registry = host::GameObject::Create("Collections");
    host::KeepAcrossScenes(registry);
    registry.Add<fernwake::ui::AssetCollections>(collections.All());
  }
  PopupViewWorld(const PopupViewWorld&) = delete;
  PopupViewWorld& operator=(const PopupViewWorld&) = delete;

  host::HeadlessHost host{0.1f};
  fernwake::foundation::ManualTrustedClock clock{
      fernwake::foundation::DateTime(2026, 6, 1, 12, 0, 0, fernwake::foundation::DateTimeKind::Utc)};
  fernwake::foundation::RoutineRunner runner{"GameRoutineRunner"};
  fernwake::app::DialogIntermediary intermediary;
  host::AssetStore store;
  fernwake::ui::UiAssetCollections collections{store};
};

// The World made once and kept for the whole run, with the engine log's echo off and English as the
// device's language (the log itself still runs).
template <class World>
World& LastingWorld() {
  static World* world = [] {
    host::EngineLog::SetEcho(false);
    fernwake::foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    return new World();
  }();
  return *world;
}
