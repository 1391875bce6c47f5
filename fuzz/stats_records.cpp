// Feeds arbitrary bytes through the save reader as the "GameStats" node, builds the statistics on
// it, raises a few counters and writes it back. Whatever the node holds, building never throws and
// no counter overflows; what it writes reads again without a logged error, into the same keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/telemetry/telemetry.h"
#include "economy/stats/game_stats.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"

using fernwake::app::Currencies;
using fernwake::app::Currency;
using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;

namespace {

// A fixed building for the counters that take a description. It has no habitat objects or animal
// slots, so only its key, category, type and rarity carry content.
struct Shop final : economy::IBuildingDescription {
  std::string key = "iceCream";
  economy::BuildingCategory Category() const override { return economy::BuildingCategory::Facility; }
  // Returns a reference, so the text has to live in a member rather than be made in the call.
  const std::string& BaseKey() const override { return key; }
  foundation::BuildingType Type() const override { return foundation::BuildingType::Commercial; }
  foundation::BuildingRarity Rarity() const override { return foundation::BuildingRarity::Rare; }
  foundation::DecorationType DecorationType() const override { return foundation::DecorationType::Miscellaneous; }
  std::vector<economy::HabitatObjectState> HabitatObjects() const override { return {}; }
  std::vector<economy::AnimalSlotState> AnimalSlots() const override { return {}; }
  std::optional<economy::UpgradeLevelState> UpgradeModule() const override {
    return economy::UpgradeLevelState{2, 2};
  }
  bool IsHabitatUpgradeAtMaxLevel() const override { return false; }
};

// Collects the top-level keys in the map's own iteration order. Values and nested keys are left
// out, so comparing two results shows a key lost or added at the top and nothing deeper.
std::vector<std::string> Keys(const StorageDictionary& node) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : *node.InternalDictionary()) keys.push_back(key);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, because the installed pointer has to stay valid for every later input. The time is
  // fixed, so it is the same for the first build and the reread.
  static const foundation::ManualTrustedClock clock(foundation::DateTime(2026, 12, 1, 12, 0, 0,
                                                                         foundation::DateTimeKind::Utc));
  // The initializer runs once, on the first call, which turns off log echo and installs the clock
  // before any statistics are built.
  static const bool ready = [] {
    host::EngineLog::SetEcho(false);
    foundation::TrustedClock::Install(&clock);
    return true;
  }();
  (void)ready;
  static const economy::CurrencyAnalyticsSettings analytics{0.0f, 1.0f, {foundation::CurrencyType::Gold}, {}};

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    // Bytes the reader rejects end the run quietly. Only this exception is caught; another type
    // would escape and stop the fuzzer.
    return 0;
  }
  std::vector<uint8_t> written;
  std::vector<std::string> keys;
  {
    // The statistics live in this scope only. Just the written bytes and the key list leave it, so
    // the reread below cannot lean on the first object.
    economy::GameStats stats(StorageDictionary(root), analytics, {});
    const Shop shop;
    // Adding INT64_MAX to a total of 1 or more passes the 64-bit limit, and 3000000000 is above
    // the 32-bit limit of 2147483647.
    const Currencies money{Currency("Gold", INT64_MAX), Currency("FoodMeat", 3000000000)};
    stats.CurrenciesEarned().CurrenciesEarned(money, foundation::CurrenciesEarnedReason::BuildingUpgrade, money);
    stats.CurrenciesEarned().CurrenciesEarned(money, shop, true);
    stats.CurrenciesSpent().CurrenciesSpent(money, foundation::CurrenciesSpentReason::SpeedupBuild);
    stats.Buildings().HandleWarehouseBuilding(shop);
    stats.Buildings().BuildingUpgraded(shop, 2);
    stats.Buildings().CurrenciesCollected(money, true);
    stats.Buildings().BuildingRemoved(shop);
    stats.Ads().InterstitialWatched(true);
    stats.Quests().QuestCompleted("fuzz", 1, Currency("Cash", 1));
    // The results are dropped; the three calls are made to run the elapsed-time arithmetic on
    // whatever the input stored.
    stats.TotalMinutesSinceCleanGame();
    stats.TotalHoursSinceCleanGame();
    stats.TotalDaysSinceCleanGame();
    const StorageDictionary node = stats.Serialize();
    written = SaveGameSerialization::ToBytes(*node.InternalDictionary());
    keys = Keys(node);
  }

  // Capture starts after the first build, since arbitrary input may log errors there. From here on
  // the data is the program's own output, and an error aborts.
  host::LogCapture logs;
  // This read stands outside any try block, so a format error in bytes just written ends the run
  // as a failure.
  const SaveValue::MapPtr again = SaveGameSerialization::FromBytes(written);
  economy::GameStats reread{StorageDictionary(again), analytics, {}};
  const StorageDictionary node = reread.Serialize();
  if (logs.Count(host::LogLevel::Error) != 0 || logs.Count(host::LogLevel::Exception) != 0) std::abort();
  // The second save is compared by keys and their order, not by values.
  if (Keys(node) != keys) std::abort();
  // The recorder keeps the latest reports; emptied, each input frees what it allocated, so the leak
  // check does not run after every input.
  fernwake::app::TelemetryRecorder::Default().Clear();
  return 0;
}
