// Reads arbitrary bytes through the save reader as a root holding the helicopter pool under
// "HelicopterManager" and a profit process under "StackingProfitProcess", builds both and writes
// them back. Whatever the bytes hold, building never fails and the write-back is whole: a second
// build on the bytes written reads without a single error and writes the same bytes again. The
// profit process then catches up, collects and takes new numbers on a copy of what was read, so
// any stored numbers go through its arithmetic (the sanitizers judge it).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "buildings/modules/helicopter_manager.h"
#include "buildings/modules/stacking_profit_process.h"
#include "device_environment.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "persistence/savegame/save_game_serialization.h"
#include "save_round_trip.h"
#include "../tests/support/hand_clock.h"

using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace buildings = fernwake::buildings;
namespace foundation = fernwake::foundation;

namespace {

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

  return SaveGameSerialization::ToBytes(*root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fernwake::fuzzing::SetUpDeviceEnvironment();
  return fernwake::fuzzing::CheckSaveRoundTrip(data, size, BuildAndWrite);
}
