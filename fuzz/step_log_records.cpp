// Feeds arbitrary bytes through the save reader into the gameplay step log's node. Building the
// step log never throws, whatever the node holds; what it writes back must read again without a
// logged error and write the very same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/analytics/game_event_sequence_manager.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"

using fernwake::app::GameEventSequenceManager;
using fernwake::app::GameEventSequenceProperties;
using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;

namespace {

// One instance serves all inputs. The clock is declared before the scope that installs it, so it
// is built first and destroyed last.
struct World {
  World() { host::EngineLog::SetEcho(false); }
  host::HeadlessHost fx;
  fernwake::foundation::ManualTrustedClock clock{
      fernwake::foundation::DateTime(2026, 3, 1, 12, 0, 0, fernwake::foundation::DateTimeKind::Utc)};
  fernwake::foundation::ScopedTrustedClock scoped{clock};
  fernwake::foundation::RoutineRunner runner{"GameRoutineRunner"};
  fernwake::foundation::Timing timing{fernwake::foundation::TimingRecord{}, nullptr};
};

// Turns a node into bytes, a copy that can still be compared after the manager that wrote it is
// gone.
std::vector<uint8_t> Written(const StorageDictionary& node) {
  return SaveGameSerialization::ToBytes(*node.InternalDictionary());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  // Both managers get the same properties, so a difference between the saves cannot come from the
  // settings.
  const GameEventSequenceProperties properties{3, 4};
  std::vector<uint8_t> first;
  {
    // The scope destroys this manager before the second one is built on the same runner and
    // timing. The three calls come before the save, so the bytes include what they changed.
    GameEventSequenceManager manager(StorageDictionary(root), world.timing, properties, world.runner, "fuzz");
    manager.LogCranesAcquired(1);
    manager.MinutePlayed();
    manager.OnUploadFailed("fuzz");
    first = Written(manager.Serialize());
  }
  // Errors logged while restoring the raw input came earlier and are not counted; only those from
  // rereading the written bytes are.
  host::LogCapture logs;
  // The bytes are parsed outside the try block, so a format error here escapes and fails the run.
  GameEventSequenceManager again(StorageDictionary(SaveGameSerialization::FromBytes(first)), world.timing, properties,
                                 world.runner, "fuzz");
  if (logs.Count(host::LogLevel::Error) != 0) std::abort();
  // No entries are logged and the clock is not advanced between the two saves, so restoring alone
  // has to reproduce the bytes.
  if (Written(again.Serialize()) != first) std::abort();
  return 0;
}
