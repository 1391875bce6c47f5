// Feeds arbitrary bytes through the save reader as an island's walker nodes: the walker manager is
// built on the child "WalkerManager" and the balloon factory (over the shipped balloon records) on
// "WalkerBalloonFactory", and each is saved twice. Whatever the nodes hold, building never throws,
// a balloon time never reads later than now, and the second save equals the first.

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
#include "walkers/balloons/walker_balloon_factory.h"
#include "walkers/manager/walker_manager.h"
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

island::IslandSetup SmallSetup() {
  island::IslandSetup::Fields f;
  f.Size = {4, 4};
  f.Tiles.assign(16, foundation::SurfaceType::Grass);
  return island::IslandSetup(f);
}

class BareIsland final : public island::BaseIsland {
 public:
  explicit BareIsland(const island::IslandSetup& setup) : BaseIsland(setup) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

struct World {
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 6, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::testing::ShippedGameServices services{fernwake::testing::ShippedRoutines::WithoutEngine, "FUZZ"};
  island::IslandSetup setup = SmallSetup();
  BareIsland island{setup};
  walkers::WalkerBalloonServices balloonServices{services.gameState, services.stats, services.popups, services.runner,
                                                 services.steps};
};

std::vector<uint8_t> Bytes(const StorageDictionary& node) { return SaveGameSerialization::ToBytes(*node.InternalDictionary()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    host::EngineLog::SetEcho(false);
    return new World();
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  StorageDictionary node(root);
  const app::WalkerBalloonSpawnerProperties& records = world->services.properties.WalkerBalloonSpawnerProperties();

  walkers::WalkerManager manager(app::records::Child(node, "WalkerManager", "Fuzz"), world->island,
                                 world->services.properties.WalkerPropertiesList());
  for (auto type : {foundation::WalkerType::Pedestrian, foundation::WalkerType::Car, foundation::WalkerType::Boat})
    (void)manager.GetAvailableWalkers(type);
  if (Bytes(manager.Serialize()) != Bytes(manager.Serialize())) std::abort();

  walkers::WalkerBalloonFactory factory(app::records::Child(node, "WalkerBalloonFactory", "Fuzz"),
                                        world->balloonServices, records.AllWalkerBalloonGroupProperties(),
                                        records.AllWalkerBalloonProperties());
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  for (const app::WalkerBalloonProperties* record : records.AllWalkerBalloonProperties()) {
    const walkers::WalkerBalloonData* kind = factory.GetData(record->BalloonType());
    if (kind == nullptr) continue;
    if (kind->LastCollectTime() > now || kind->LastShownTime() > now) std::abort();
    (void)kind->IsAvailable();
  }
  if (Bytes(factory.Serialize()) != Bytes(factory.Serialize())) std::abort();
  return 0;
}
