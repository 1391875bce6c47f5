// Feeds arbitrary bytes through the save reader as the node of one running event of a small test
// kind, restores it (a refused node is fine), resolves and initializes it, and saves it twice.
// Whatever the node holds, restoring never throws, and the second save equals the first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
// The test kind, shared with the tests.
#include "../tests/events/test_event.h"
#include "event_world.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;

namespace {

struct World : fernwake::fuzzing::EventWorld {
  events::EventDirector::EventDependencies dependencies;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<World>();
    w->dependencies.RoutineRunner = &w->runner;
    w->dependencies.RequestableAssets = &w->assets;
    return w;
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  auto event = events::RestoreEvent<events::testing::TestEvent>(StorageDictionary(root));
  if (event == nullptr) return 0;
  event->endWhenExpired = (size % 2) == 1;
  event->ResolveDependencies(world->dependencies);
  event->Initialize();
  const std::vector<uint8_t> first = SaveGameSerialization::ToBytes(*event->Serialize().InternalDictionary());
  const std::vector<uint8_t> second = SaveGameSerialization::ToBytes(*event->Serialize().InternalDictionary());
  if (first != second) std::abort();
  event->Release();
  world->assets.made.clear();
  world->assets.expiries.clear();
  return 0;
}
