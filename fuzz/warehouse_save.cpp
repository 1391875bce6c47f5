// Reads arbitrary bytes as the warehouse's save node and builds the warehouse over the shipped
// balance and the real grid-tile factory, saves it, builds a second warehouse from that save and
// saves again. Nothing may crash; every entry of "StoredBuildings" stays a slot; a slot that
// cannot be resolved is written back exactly as it was read, in both saves; and the second save
// equals the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "device_environment.h"
#include "host/core/log.h"
#include "persistence/savegame/save_game_serialization.h"
#include "persistence/storage/storage.h"
#include "../tests/support/shipped_services.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
using fernwake::buildings::BuildingWarehouseManager;

namespace {

struct Services : fernwake::testing::ShippedParkServices {
  Services() : ShippedParkServices(fernwake::testing::ShippedRoutines::OnEngine, "FUZZ") {
    dependencies.TrashManagerProperties = &properties.TrashManagerProperties();
  }
  fernwake::buildings::GridTileFactory factory{dependencies};
};

// The saved slots of a manager's node, or none when it holds no list there.
const fernwake::persistence::SaveList* StoredList(const SaveValue::MapPtr& node) {
  auto it = node->find(BuildingWarehouseManager::StoredBuildingsKey);
  return it == node->end() ? nullptr : it.value().AsList();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  static Services services;
  SaveValue::MapPtr input;
  try {
    input = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const fernwake::persistence::SaveFormatError&) {
    return 0;
  }
  host::LogCapture logs;
  const SaveValue::MapPtr node = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  const fernwake::persistence::SaveList* saved = StoredList(input);

  BuildingWarehouseManager first(StorageDictionary(node), services.properties.BuildingPropertiesList(),
                                 services.factory);
  const size_t expected = saved ? saved->items.size() : 0;
  if (first.Slots().size() != expected) std::abort();
  const std::vector<uint8_t> written = SaveGameSerialization::ToBytes(*first.Serialize().InternalDictionary());

  const SaveValue::MapPtr again = SaveGameSerialization::FromBytes(written);
  const fernwake::persistence::SaveList* firstList = StoredList(again);
  if (!firstList || firstList->items.size() != expected) std::abort();
  for (size_t i = 0; i < expected; ++i) {
    if (first.Slots()[i]->IsKeptAsSaved() && !(firstList->items[i] == saved->items[i])) std::abort();
  }

  BuildingWarehouseManager second(StorageDictionary(again), services.properties.BuildingPropertiesList(),
                                  services.factory);
  const std::vector<uint8_t> rewritten = SaveGameSerialization::ToBytes(*second.Serialize().InternalDictionary());
  if (rewritten != written) std::abort();
  return 0;
}
