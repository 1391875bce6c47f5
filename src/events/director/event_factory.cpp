/*
 * Keeps a table from event type to the functions that build that type's event and organizer, and
 * runs each request through it. The four construct calls share one path: look up the kind, call
 * the matching function if it is set, and log an error when nothing was built. Callers therefore
 * get either an object they own or null. A type has to be registered before it is first asked for
 * or restored.
 */
#include "events/director/event_factory.h"

#include <map>
#include <string>

#include "host/core/log.h"

namespace fernwake::events {
namespace {

// The map is built on first call, so a registration made during static initialization finds it
// ready whatever the link order.
std::map<foundation::EventType, EventFactory::Kind>& Kinds() {
  static std::map<foundation::EventType, EventFactory::Kind> kinds;
  return kinds;
}

std::string TypeName(foundation::EventType type) {
  for (const auto& [name, value] : foundation::EnumInfo<foundation::EventType>::Values)
    if (value == type) return std::string(name);
  return std::to_string(static_cast<int32_t>(type));
}

void LogMissing(foundation::EventType type, const char* what, bool fromStorage) {
  host::EngineLog::Error("[EventFactory] Could not find EventType '" + TypeName(type) + "' to construct the " + what +
                         (fromStorage ? " from storage" : ""));
}

// The pointer leads into the map and survives later registrations of other types, but not
// ResetForTests.
const EventFactory::Kind* Find(foundation::EventType type) {
  auto it = Kinds().find(type);
  return it == Kinds().end() ? nullptr : &it->second;
}

}  // namespace

// Registering a type again replaces its whole kind, including functions the new one leaves empty.
void EventFactory::Register(foundation::EventType type, Kind kind) { Kinds()[type] = std::move(kind); }

void EventFactory::ResetForTests() { Kinds().clear(); }

std::unique_ptr<EventBase> EventFactory::ConstructEvent(foundation::EventType type, double durationInSeconds,
                                                        const EventSpecs& specs, const EventBase::Dependencies& dependencies) {
  const Kind* kind = Find(type);
  std::unique_ptr<EventBase> event;
  // An empty std::function throws when called, so an unset one is skipped and ends in the same
  // logged null as an unknown type.
  if (kind != nullptr && kind->NewEvent) event = kind->NewEvent(durationInSeconds, specs, dependencies);
  if (!event) LogMissing(type, "EventBase", false);
  return event;
}

std::unique_ptr<EventBase> EventFactory::ConstructEvent(persistence::StorageDictionary storage) {
  // The type is read first because storage is moved into the restore function below.
  const foundation::EventType type = EventBase::GetEventType(storage);
  const Kind* kind = Find(type);
  std::unique_ptr<EventBase> event;
  if (kind != nullptr && kind->RestoreEvent) event = kind->RestoreEvent(std::move(storage));
  if (!event) LogMissing(type, "EventBase", true);
  return event;
}

std::unique_ptr<EventOrganizerBase> EventFactory::ConstructEventOrganizer(foundation::EventType type,
                                                                          const IEventOrganizerSpecs& specs,
                                                                          const EventOrganizerDependencies& dependencies) {
  const Kind* kind = Find(type);
  std::unique_ptr<EventOrganizerBase> organizer;
  if (kind != nullptr && kind->NewOrganizer) organizer = kind->NewOrganizer(specs, dependencies);
  if (!organizer) LogMissing(type, "EventOrganizer", false);
  return organizer;
}

std::unique_ptr<EventOrganizerBase> EventFactory::ConstructEventOrganizer(persistence::StorageDictionary storage) {
  const foundation::EventType type = EventOrganizerBase::GetEventType(storage);
  const Kind* kind = Find(type);
  std::unique_ptr<EventOrganizerBase> organizer;
  if (kind != nullptr && kind->RestoreOrganizer) organizer = kind->RestoreOrganizer(std::move(storage));
  if (!organizer) LogMissing(type, "EventOrganizer", true);
  return organizer;
}

}  // namespace fernwake::events
