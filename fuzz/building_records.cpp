// Reads arbitrary bytes through the save reader as a root holding the helicopter pool under
// "HelicopterManager", a profit process under "StackingProfitProcess" and a grid tile under
// "GridTile", builds them and writes them back. Whatever the bytes hold, building never fails and
// the write-back is whole: a second build on the bytes written reads without a single error and
// writes the same bytes again. The profit process then catches up, collects and takes new numbers
// on a copy of what was read, so any stored numbers go through its arithmetic (the sanitizers judge
// it); a copy of the tile joins an island, is pressed, moved, flipped and leaves again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/properties/properties_file_parser.h"
#include "app/records/grid_tile_properties.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/modules/stacking_profit_process.h"
#include "device_environment.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "island/base_island.h"
#include "island/grid_tile.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/island/grid_fixture.h"
#include "../tests/support/hand_clock.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;

namespace {

class FuzzTile final : public island::GridTile {
 public:
  using GridTile::GridTile;
};

class FuzzIsland final : public island::BaseIsland {
 public:
  explicit FuzzIsland(const island::IslandSetup& setup) : BaseIsland(setup) {}
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

// A 2 × 2 tile that may move.
const fernwake::app::GridTileProperties& TileRecord() {
  static const auto balance = fernwake::app::PropertiesFileParser::ParsePropertyFileFormat(
      "hut.blocksX = 2\nhut.blocksY = 2\nhut.surface = Grass\nhut.movable = true\n");
  static const fernwake::app::SceneryProperties record = [] {
    const fernwake::app::IPropertyDictionary* node = nullptr;
    balance->TryGetNestedPropertyDictionary("hut", node);
    return fernwake::app::SceneryProperties(*node);
  }();
  return record;
}

void PlayWithTile(const StorageDictionary& written) {
  static const island::IslandSetup setup = island::testing::PlainSetup(8, 8);
  FuzzIsland ground(setup);
  FuzzTile tile(StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*written.InternalDictionary()))),
                TileRecord(), {3, 3});
  if (!tile.AddToIsland(ground)) return;
  (void)tile.OnPressed();
  (void)tile.CanMove();
  try {
    tile.MoveTo({7, 7});
    tile.MoveTo({9, 9});
  } catch (const std::invalid_argument&) {
    // The grid refused the move: the tile stays where it was.
  }
  tile.Flip(!tile.IsFlipped());
  (void)tile.Serialize();
  tile.Destroy();
}

StorageDictionary Child(StorageDictionary& root, const char* key) {
  if (!root.Contains(key)) return {};
  try {
    return root.GetStorageDict(key);
  } catch (const fernwake::persistence::StorageError&) {
    return {};
  }
}

std::vector<uint8_t> BuildAndWrite(const SaveValue::MapPtr& root) {
  static foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  static fernwake::testing::HandClock clock;
  clock.now = 1000;
  // No engine side: the profit wait is never run, only started and stopped.
  foundation::RoutineRunner runner{std::shared_ptr<foundation::IRoutineRunner>{}};
  StorageDictionary save(root);

  buildings::HelicopterManager helicopters(Child(save, "HelicopterManager"), timing);
  (void)helicopters.AvailableWorkerCount();
  save.Set("HelicopterManager", helicopters.Serialize());

  StorageDictionary profitNode = Child(save, "StackingProfitProcess");
  buildings::StackingProfitProcess profit(profitNode, runner, clock, nullptr, nullptr);
  const StorageDictionary written = profit.Serialize();
  save.Set("StackingProfitProcess", written);

  // The arithmetic on a copy: what it writes is not part of the round trip.
  buildings::StackingProfitProcess played(
      StorageDictionary(SaveGameSerialization::FromBytes(SaveGameSerialization::ToBytes(*written.InternalDictionary()))),
      runner, clock, nullptr, nullptr);
  played.UpdateStats(played.MaxStacks(), played.SecondsPerInterval());
  (void)played.TimeLeftUntilFull();
  (void)played.CompletionPercentage();
  int64_t collected = 0;
  played.TryCollectStacks(collected);
  played.ForceAddStack();
  played.UpdateStats(played.MaxStacks() / 2 + 1, played.SecondsPerInterval() * 0.5);
  played.Release();

  FuzzTile tile(Child(save, "GridTile"), TileRecord(), {3, 3});
  const StorageDictionary tileNode = tile.Serialize();
  save.Set("GridTile", tileNode);
  PlayWithTile(tileNode);

  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite);
}
