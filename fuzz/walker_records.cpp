// Feeds arbitrary bytes through the save reader as an island's walker nodes: the walker manager is
// built on the child "WalkerManager", the balloon factory (over the shipped balloon records) on
// "WalkerBalloonFactory", the island's balloon spawner on "WalkerBalloonSpawner", the visitor
// quests on "VisitorQuest" and the weather on "WeatherManager", and each is saved twice. Whatever
// the nodes hold, building never throws, a balloon time never reads later than now, the day's
// quest count is never negative, a weather state's duration is finite, and the second save equals
// the first.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/device/record_reads.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "island/base_island.h"
#include "persistence/savegame/save_game_serialization.h"
#include "app/performance/performance_monitor.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/balloons/walker_balloon_spawner.h"
#include "walkers/manager/road_agent_manager.h"
#include "walkers/manager/walker_manager.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/quests/visitor_quest_manager.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/weather/weather_manager.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;
namespace walkers = fernwake::walkers;

namespace {

// Builds the smallest setup the managers below need. The tile list is filled by hand to match
// Size, 4 x 4 = 16 entries, so changing one means changing the other.
island::IslandSetup SmallSetup() {
  island::IslandSetup::Fields f;
  f.Size = {4, 4};
  f.Tiles.assign(16, foundation::SurfaceType::Grass);
  return island::IslandSetup(f);
}

// Gives BaseIsland the one override it needs here to be constructed. The preview lookup answers
// null for every grid index, so code run against this island sees no road preview.
class BareIsland final : public island::BaseIsland {
 public:
  explicit BareIsland(const island::IslandSetup& setup) : BaseIsland(setup) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

// Members are built in declaration order and destroyed in reverse, and the later ones are handed
// the earlier ones. The clock and its scope come first so that they are in place while the
// services and managers are built; moving a member above one it is given would pass on an object
// not yet constructed.
struct World {
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedGameServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
  island::IslandSetup setup = SmallSetup();
  BareIsland island{setup};
  walkers::WalkerBalloonServices balloonServices{services.gameState, services.stats, services.popups, services.runner,
                                                 services.steps};
  // The island's populations, empty: the balloon spawner and the visitor quests find no walker.
  walkers::RoadsGrid roads;
  // Takes both the island and the road grid, so the two must stay declared above it.
  walkers::RoadAgentManager agents{island, roads};
  walkers::WalkerManager walkerManager{StorageDictionary{}, island, services.properties.WalkerPropertiesList()};
  app::TutorialIntermediary tutorials{StorageDictionary{}};
  walkers::WalkerSpawnerManager spawners{services.timing, walkerManager, agents, island, tutorials};
  app::PerformanceListener weatherListener{StorageDictionary{}, services.timing};
};

// Flattens a saved node to bytes so that two saves can be compared with a plain vector comparison.
// It dereferences the internal dictionary, so the node must have one.
std::vector<uint8_t> Bytes(const StorageDictionary& node) { return SaveGameSerialization::ToBytes(*node.InternalDictionary()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The lambda runs on the first call only, and later inputs reuse the same world. It is held by
  // pointer and not deleted, so no destructor runs at process exit. Log echo is switched off
  // before the services are built.
  static World* world = [] {
    host::EngineLog::SetEcho(false);
    return new World();
  }();

  SaveValue::MapPtr root;
  // Bytes that are not a valid save are an ordinary outcome and end the input here. Only
  // SaveFormatError is caught: another exception type, or one thrown by the constructors below,
  // leaves the function and stops the run.
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  StorageDictionary node(root);
  const app::WalkerBalloonSpawnerProperties& records = world->services.properties.WalkerBalloonSpawnerProperties();

  walkers::WalkerManager manager(app::records::Child(node, "WalkerManager", "Fuzz"), world->island,
                                 world->services.properties.WalkerPropertiesList());
  // The results are dropped; the calls exercise the lookup for three walker types on loaded data
  // before saving.
  for (auto type : {foundation::WalkerType::Pedestrian, foundation::WalkerType::Car, foundation::WalkerType::Boat})
    (void)manager.GetAvailableWalkers(type);
  // Compares two saves of the same object, not a save with the input, so loading may drop or
  // correct values. What fails is a Serialize whose first call changes what the second one writes.
  if (Bytes(manager.Serialize()) != Bytes(manager.Serialize())) std::abort();

  walkers::WalkerBalloonFactory factory(app::records::Child(node, "WalkerBalloonFactory", "Fuzz"),
                                        world->balloonServices, records.AllWalkerBalloonGroupProperties(),
                                        records.AllWalkerBalloonProperties());
  // The manual clock is not advanced in this function, so now stays at the noon it was set to. A
  // loaded time of 12:00:00 that day passes, while 12:00:01 aborts.
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  for (const app::WalkerBalloonProperties* record : records.AllWalkerBalloonProperties()) {
    const walkers::WalkerBalloonData* kind = factory.GetData(record->BalloonType());
    // A shipped record may have no data in the factory, and is then skipped.
    if (kind == nullptr) continue;
    if (kind->LastCollectTime() > now || kind->LastShownTime() > now) std::abort();
    (void)kind->IsAvailable();
  }
  if (Bytes(factory.Serialize()) != Bytes(factory.Serialize())) std::abort();

  {
    // The quests are given this spawner, so it is declared first and destroyed last. The block
    // ends both before the weather manager is built.
    walkers::WalkerBalloonSpawner spawner(app::records::Child(node, "WalkerBalloonSpawner", "Fuzz"), records,
                                          world->spawners, world->balloonServices, world->island, nullptr);
    walkers::VisitorQuestManager quests(app::records::Child(node, "VisitorQuest", "Fuzz"), world->island,
                                        world->services.gameState, world->services.stats,
                                        world->services.properties.VisitorQuestManagerProperties(), world->spawners,
                                        world->services.runner, world->services.popups, spawner, nullptr);
    // Zero is valid; only a negative count aborts.
    if (quests.QuestsToday() < 0) std::abort();
    (void)quests.HasReachedQuestLimit();
    (void)quests.GetNotifications();
    if (Bytes(spawner.Serialize()) != Bytes(spawner.Serialize())) std::abort();
    if (Bytes(quests.Serialize()) != Bytes(quests.Serialize())) std::abort();
  }

  walkers::WeatherManager weather(app::records::Child(node, "WeatherManager", "Fuzz"), world->services.timing,
                                  world->services.runner, world->weatherListener, world->services.gameState,
                                  world->services.properties.WeatherManagerProperties(),
                                  world->services.properties.FeatureFlagProperties());
  // The finite test is needed beside the sign test because NaN < 0 is false, so a NaN duration
  // would pass the second one alone. Infinity is also rejected, and 0 is accepted.
  if (!std::isfinite(weather.StateDuration()) || weather.StateDuration() < 0) std::abort();
  (void)weather.IsStateExpired();
  if (Bytes(weather.Serialize()) != Bytes(weather.Serialize())) std::abort();
  return 0;
}
