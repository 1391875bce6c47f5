// Feeds arbitrary bytes through the save reader as the node of the boosts manager and of the daily
// bonus manager, builds both on it (with an event roster and an island of test stand-ins), lets a
// frame pass and writes them back. Whatever the node holds, building never throws; what they write
// builds again without a logged error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/boosts/boosts_manager.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
// The smallest balance that builds, shared with the tests.
#include "../tests/support/minimal_balance.cpp"
// A double shared with the tests.
#include "../tests/economy/dailybonus/fake_player_level.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;

namespace {

struct Organizer final : economy::IEventOrganizer {
  host::Event<economy::IEventOrganizer&> changed;
  economy::EventOrganizerState State() const override { return economy::EventOrganizerState::Active; }
  const economy::RequestableAsset* EventAsset() const override { return nullptr; }
  host::Event<economy::IEventOrganizer&>& StateChangedEvent() override { return changed; }
};

struct Roster final : economy::IEventRoster {
  Organizer spring;
  host::Event<economy::IEventOrganizer&> removed;
  economy::IEventOrganizer* FindEventOrganizerById(std::string_view id) override {
    return id == "spring" ? &spring : nullptr;
  }
  host::Event<economy::IEventOrganizer&>& EventOrganizerRemovedEvent() override { return removed; }
};

struct Island final : economy::IIslandFacilities {
  std::vector<economy::IProfitFacility*> CurrentIslandFacilities() override { return {}; }
};

struct World {
  host::HeadlessHost host{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(
                                 fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(),
                                                                "featureFlags.dailyBonusEnabled") +
                                 "featureFlags.dailyBonusEnabled = true\n"),
                             "fuzz"};
  app::DialogIntermediary intermediary;
  Roster roster;
  Island island;
  economy::testing::FakeLevel level{3};
};

// Builds both managers on the node, runs a frame, and writes them into it.
void RoundTrip(World& w, const StorageDictionary& node) {
  app::PopupManager popups(w.intermediary);
  StorageDictionary statsNode;
  economy::GameStats stats(statsNode, economy::CurrencyAnalyticsSettings{}, economy::CardRecords::From(w.properties));
  economy::BoostsManager boosts(node, w.runner, w.island, w.roster);
  economy::DailyBonusManager bonus(node, w.properties, w.level, popups, stats, w.runner);
  bonus.CollectDailyRewards();
  bonus.CollectMilestoneRewards();
  w.host.Step(1);
  boosts.Serialize();
  bonus.Serialize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    host::EngineLog::SetEcho(false);
    auto* w = new World();
    foundation::TrustedClock::Install(&w->clock);
    return w;
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  StorageDictionary node(root);
  RoundTrip(*world, node);
  const std::vector<uint8_t> written = SaveGameSerialization::ToBytes(*node.InternalDictionary());

  host::LogCapture logs;
  RoundTrip(*world, StorageDictionary(SaveGameSerialization::FromBytes(written)));
  if (logs.Count(host::LogLevel::Error) != 0 || logs.Count(host::LogLevel::Exception) != 0) std::abort();
  app::TelemetryRecorder::Default().Clear();
  return 0;
}
