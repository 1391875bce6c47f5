// Feeds arbitrary bytes through the save reader as a game root holding the director's and the
// roster's nodes, with the test kind registered; builds both, resolves and initializes them in the
// game's order, and saves twice. Nothing throws, the two saves are equal, and the entries no kind
// could read come back exactly as they were stored.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
// The test kinds, shared with the tests.
#include "../tests/events/test_organizer.h"
#include "event_world.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;

namespace {

StorageDictionary ChildOf(const SaveValue::MapPtr& root, const char* key) {
  auto found = root->find(key);
  if (found != root->end())
    if (auto* node = found->second.If<SaveValue::MapPtr>(); node && *node) return StorageDictionary(*node);
  return StorageDictionary();
}

// The stored entries that are not maps, in order: the ones that must come back untouched.
std::vector<std::vector<uint8_t>> Unreadable(const StorageDictionary& node, const char* key) {
  std::vector<std::vector<uint8_t>> kept;
  auto found = node.InternalDictionary()->find(key);
  if (found == node.InternalDictionary()->end() || found->second.AsList() == nullptr) return kept;
  for (const SaveValue& item : found->second.AsList()->items) {
    if (item.If<SaveValue::MapPtr>()) continue;
    auto wrapper = std::make_shared<fernwake::persistence::SaveMap>();
    wrapper->insert_or_assign(std::string("v"), item);
    kept.push_back(SaveGameSerialization::ToBytes(*wrapper));
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fernwake::fuzzing::EventWorld* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<fernwake::fuzzing::EventWorld>();
    events::EventFactory::RegisterTypes<events::testing::TestOrganizer, events::testing::TestEvent>();
    return w;
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  StorageDictionary directorNode = ChildOf(root, "EventDirector");
  StorageDictionary rosterNode = ChildOf(root, "EventRoster");
  const auto keptEvents = Unreadable(directorNode, events::LiveEventDirector::EventsKey);
  const auto keptOrganizers = Unreadable(rosterNode, events::LiveEventRoster::EventOrganizersKey);
  {
    events::LiveEventDirector director(directorNode);
    events::LiveEventRoster roster(rosterNode);
    events::EventDirector::EventDependencies eventDependencies;
    eventDependencies.RoutineRunner = &world->runner;
    eventDependencies.RequestableAssets = &world->assets;
    events::EventOrganizerDependencies organizerDependencies;
    organizerDependencies.EventDirector = &director;
    organizerDependencies.EventRoster = &roster;
    organizerDependencies.RoutineRunner = &world->runner;
    director.ResolveDependencies(eventDependencies);
    roster.ResolveDependencies(organizerDependencies);
    roster.Initialize();
    director.Initialize();
    const auto first = SaveGameSerialization::ToBytes(*roster.Serialize().InternalDictionary());
    const auto firstEvents = SaveGameSerialization::ToBytes(*director.Serialize().InternalDictionary());
    const auto second = SaveGameSerialization::ToBytes(*roster.Serialize().InternalDictionary());
    const auto secondEvents = SaveGameSerialization::ToBytes(*director.Serialize().InternalDictionary());
    if (first != second || firstEvents != secondEvents) std::abort();
    if (Unreadable(director.Serialize(), events::LiveEventDirector::EventsKey) != keptEvents) std::abort();
    if (Unreadable(roster.Serialize(), events::LiveEventRoster::EventOrganizersKey) != keptOrganizers) std::abort();
    director.Release();
    roster.Release();
  }
  world->assets.made.clear();
  world->assets.expiries.clear();
  world->assets.keys.clear();
  return 0;
}
