// Feeds arbitrary bytes through the save reader as the reward records of a game: the pending
// reward queue under "RewardDistributor", a video-multiplied reward under "StartingCash" and a
// modifiable price under "Price". Whatever the nodes hold, building never throws; what is written
// reads again without a logged error and writes the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/device/record_reads.h"
#include "economy/prices/modifiable_currency.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "save_round_trip.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "app/records/walker_properties.h"
// The small records shared with the tests.
#include "../tests/support/minimal_balance.cpp"

namespace app = fernwake::app;
namespace economy = fernwake::economy;
namespace foundation = fernwake::foundation;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;

namespace {

// The records the building list requires, a decoration and a pedestrian.
std::string ParkText() {
  return fernwake::testing::RequiredBuildingRecordsText() + fernwake::testing::DecorationRecordText("bench") + fernwake::testing::WalkerRecordText("visitor");
}

struct Park {
  std::unique_ptr<app::PropertyDictionary> tree = app::PropertiesFileParser::ParsePropertyFileFormat(ParkText());
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*tree)};
  app::BuildingPropertiesList buildings{*tree, multipliers};
  app::WalkerPropertiesList walkers{*tree};
};

struct World {
  World() { host::EngineLog::SetEcho(false); }
  host::HeadlessHost fx;
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 3, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock scoped{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager stepLog{StorageDictionary(), timing, app::GameEventSequenceProperties{3, 4}, runner,
                                        "fuzz"};
  app::AbsentVideoAdsManager videos;
  Park park;
};

StorageDictionary ChildOrEmpty(const StorageDictionary& root, std::string_view key) {
  std::optional<StorageDictionary> child = app::records::OptionalChild(root, key, "fuzz");
  return child ? *child : StorageDictionary();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, [](const SaveValue::MapPtr& map) {
    StorageDictionary root(map);
    economy::RewardDistributor distributor(ChildOrEmpty(root, "RewardDistributor"), world.park.buildings, world.park.walkers);
    economy::VideoMultipliedReward cash(ChildOrEmpty(root, "StartingCash"), world.videos, world.stepLog,
                                        foundation::VideoSource::DoubleStartingCurrencies);
    const economy::ModifiableCurrency price(ChildOrEmpty(root, "Price"), {});
    (void)cash.Currency();
    (void)price.CurrentCurrency();

    StorageDictionary written;
    written.Set("RewardDistributor", distributor.Serialize());
    written.Set("StartingCash", cash.Serialize());
    written.Set("Price", price.Serialize());
    return SaveGameSerialization::ToBytes(*written.InternalDictionary());
  });
}
