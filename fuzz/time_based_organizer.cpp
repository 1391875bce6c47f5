// Feeds arbitrary bytes through the save reader as the stored node of a timed test-kind organizer
// (its "EventType" set to the kind's, so every node is tried), restores it on the scripted trusted
// clock, initializes it, runs ten routine steps of six hours each and saves twice. Nothing throws,
// the two saves are equal, and the organizer's state never moves back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/model/event_dependencies.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/testing/headless_host.h"
#include "persistence/savegame/save_game_serialization.h"
// The test kinds, shared with the tests.
#include "../tests/events/timed_test_organizer.h"
#include "event_world.h"

using fernwake::persistence::SaveFormatError;
using fernwake::persistence::SaveGameSerialization;
using fernwake::persistence::SaveValue;
using fernwake::persistence::StorageDictionary;
namespace app = fernwake::app;
namespace events = fernwake::events;
namespace foundation = fernwake::foundation;
namespace island = fernwake::island;

namespace {

const foundation::DateTime& Start = fernwake::fuzzing::EventWorldStart;

// Every channel closed, as in the game without device integration; providers are only counted.
class ClosedNotifications final : public island::ILocalNotificationManager {
 public:
  bool CanScheduleNotifications(island::NotificationChannelId) const override { return false; }
  void RegisterNotificationProvider(island::INotificationProvider*) override { ++registered; }
  void UnregisterNotificationProvider(island::INotificationProvider*) override { --registered; }
  int registered = 0;
};

struct World : fernwake::fuzzing::EventWorld {
  app::DialogIntermediary dialogs;
  app::PopupManager popups{dialogs};
  ClosedNotifications notifications;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = [] {
    auto* w = fernwake::fuzzing::StartEventWorld<World>();
    events::EventFactory::RegisterTypes<events::testing::TimedTestOrganizer, events::testing::TestEvent>();
    return w;
  }();

  SaveValue::MapPtr root;
  try {
    root = SaveGameSerialization::FromBytes(std::span<const uint8_t>(data, size));
  } catch (const SaveFormatError&) {
    return 0;
  }
  world->clock.Set(Start);
  StorageDictionary node(root);
  node.Set(events::EventOrganizerBase::EventTypeKey, static_cast<int32_t>(events::testing::TimedTestOrganizer::Type));
  {
    events::LiveEventDirector director{StorageDictionary()};
    events::EventDirector::EventDependencies eventDependencies;
    eventDependencies.RoutineRunner = &world->runner;
    eventDependencies.RequestableAssets = &world->assets;
    eventDependencies.PopupManager = &world->popups;
    events::EventOrganizerDependencies dependencies;
    dependencies.EventDirector = &director;
    dependencies.RoutineRunner = &world->runner;
    dependencies.PopupManager = &world->popups;
    dependencies.RequestableAssets = &world->assets;
    dependencies.NotificationManager = &world->notifications;
    director.ResolveDependencies(eventDependencies);

    auto organizer = events::RestoreEventOrganizer<events::testing::TimedTestOrganizer>(node);
    if (organizer) {
      std::vector<events::EventOrganizerState> states{organizer->State()};
      organizer->StateChangedEvent().Subscribe(
          [&states](fernwake::economy::IEventOrganizer& changed) { states.push_back(changed.State()); });
      organizer->ResolveDependencies(dependencies);
      organizer->Initialize();
      director.Initialize();
      for (int step = 0; step < 10; ++step) {
        world->clock.Advance(6 * 3600);
        world->host.Step(1);
      }
      for (size_t i = 1; i < states.size(); ++i)
        if (states[i] < states[i - 1]) std::abort();
      const auto first = SaveGameSerialization::ToBytes(*organizer->Serialize().InternalDictionary());
      const auto second = SaveGameSerialization::ToBytes(*organizer->Serialize().InternalDictionary());
      if (first != second) std::abort();
      organizer->Release();
      if (world->notifications.registered != 0) std::abort();
    }
    director.Release();
  }
  world->popups.ClearAllPopups();
  world->assets.made.clear();
  world->assets.keys.clear();
  world->assets.expiries.clear();
  world->assets.disposed.clear();
  return 0;
}
