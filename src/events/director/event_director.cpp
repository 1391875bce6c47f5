/*
 * Owns the running events: it restores them from storage, starts new ones, drops them once they
 * end or are cancelled, and writes them back. Every event reports its state changes to
 * OnEventStateChanged, the usual way out of the list. Calls that run event code hold a Scope and
 * walk a snapshot, because an event may end, or start another, from inside its own call.
 * StartEvent refuses to work until ResolveDependencies has supplied the services.
 */
#include "events/director/event_director.h"

#include <exception>
#include <string>

#include "events/director/event_factory.h"
#include "events/director/stored_list.h"
#include "app/telemetry/telemetry.h"
#include "host/core/log.h"

namespace fernwake::events {
namespace {

constexpr const char* Owner = "EventDirector";

std::string TypeName(foundation::EventType type) {
  for (const auto& [name, value] : foundation::EnumInfo<foundation::EventType>::Values)
    if (value == type) return std::string(name);
  // A value missing from the name table is reported as its number, so 42 would give "42".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace

LiveEventDirector::LiveEventDirector(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  ReadStoredList<EventBase>(_storage, EventsKey, Owner, _events, [](persistence::StorageDictionary node) {
    return std::shared_ptr<EventBase>(EventFactory::ConstructEvent(std::move(node)));
  });
  // Subscribed only after the whole list is read, so a state change raised while a stored event is
  // being constructed does not reach the director.
  for (EventBase* event : _events.Live())
    event->StateChangedEvent.Subscribe(host::Delegate<void(IEventBase&)>::Keyed(
        this, "director", [this](IEventBase& changed) { OnEventStateChanged(changed); }));
}

LiveEventDirector::~LiveEventDirector() {
  // The empty handler is enough to unsubscribe: delegates are matched by owner and key, not by
  // their body.
  for (EventBase* event : _events.Live())
    event->StateChangedEvent.Unsubscribe(host::Delegate<void(IEventBase&)>::Keyed(this, "director", [](IEventBase&) {}));
}

void LiveEventDirector::ResolveDependencies(const EventDependencies& dependencies) {
  ElementList<EventBase>::Scope scope(_events);
  // Stored before the walk, so an event that starts another from inside its own
  // ResolveDependencies call already passes the check in StartEvent.
  _dependencies = dependencies;
  for (const auto& event : _events.Snapshot())
    if (_events.Contains(*event)) event->ResolveDependencies(dependencies);
}

void LiveEventDirector::Initialize() {
  ElementList<EventBase>::Scope scope(_events);
  auto snapshot = _events.Snapshot();
  // Walks from the last stored event to the first. An event started during the walk is not in the
  // snapshot; StartEvent initializes it itself.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    if (_events.Contains(**it)) (*it)->Initialize();
}

void LiveEventDirector::Release() {
  ElementList<EventBase>::Scope scope(_events);
  for (const auto& event : _events.Snapshot())
    if (_events.Contains(*event)) event->Release();
}

persistence::StorageDictionary LiveEventDirector::Serialize() {
  // Parked events have already left the entries, so this frees them without changing what is
  // written. It does nothing while another director call is running.
  _events.Collect();
  _storage.InternalDictionary()->insert_or_assign(
      std::string(EventsKey), persistence::SaveValue(_events.Write([](EventBase& event) {
        return persistence::SaveValue(event.Serialize().InternalDictionary());
      })));
  return _storage;
}

void LiveEventDirector::Add(std::shared_ptr<EventBase> event) {
  event->StateChangedEvent.Subscribe(host::Delegate<void(IEventBase&)>::Keyed(
      this, "director", [this](IEventBase& changed) { OnEventStateChanged(changed); }));
  _events.Append(std::move(event));
}

EventBase* LiveEventDirector::StartEvent(foundation::EventType type, double durationInSeconds, const EventSpecs& specs) {
  ElementList<EventBase>::Scope scope(_events);
  if (!_dependencies) {
    host::EngineLog::Error(std::string("[") + Owner + "] An event was asked for before the director had its services");
    return nullptr;
  }
  std::shared_ptr<EventBase> event(EventFactory::ConstructEvent(type, durationInSeconds, specs, *_dependencies));
  if (!event) return nullptr;
  // Listed and subscribed before Initialize, so an event that ends while initializing goes through
  // the normal removal. The local share keeps it readable in the catch block even then.
  Add(event);
  try {
    event->Initialize();
    EventAddedEvent.Raise(*event);
  } catch (const std::exception& error) {
    // Nothing throws across the game: the event that failed to start is taken out again.
    host::EngineLog::Error(std::string("[") + Owner + "] Event '" + event->Identifier() + "' failed to start: " +
                           error.what() + "; cancelled");
    event->Cancel();
    // Cancelling normally removes the event through OnEventStateChanged; this covers the case
    // where it is still listed afterwards.
    if (_events.Contains(*event)) _events.Remove(*event);
    return nullptr;
  }
  if (!_events.Contains(*event)) return nullptr;  // a handler of the addition ended it at once
  app::Analytics::EventStarted(event->Identifier(), TypeName(event->EventType()));
  // The list keeps ownership, so the pointer is only good while the event stays there; callers
  // should not hold it past the event's end.
  return event.get();
}

void LiveEventDirector::OnEventStateChanged(IEventBase& changed) {
  if (changed.State() != EventState::Ended && changed.State() != EventState::Cancelled) return;
  // No scope here: the event is inside its own call. When no director call runs it is parked until
  // the director's save, since the rest of this raise may reach the director again (the organizer
  // of the next event of the kind starts it) and that inner call must not destroy the event.
  auto& event = dynamic_cast<EventBase&>(changed);
  // A repeated notice for an event already taken out stops here, so its removal is announced once.
  if (!_events.Contains(event)) return;
  event.StateChangedEvent.Unsubscribe(host::Delegate<void(IEventBase&)>::Keyed(this, "director", [](IEventBase&) {}));
  // Removed before the raise, so handlers already see a list without the event. Parking keeps the
  // reference valid, and Release comes last so they can still read the event.
  _events.Remove(event);
  if (event.State() == EventState::Ended) app::Analytics::EventCompleted(event.Identifier(), TypeName(event.EventType()));
  EventRemovedEvent.Raise(event);
  event.Release();
}

std::vector<EventBase*> LiveEventDirector::GetEvents(const Predicate& predicate) const {
  std::vector<EventBase*> found;
  for (EventBase* event : _events.Live())
    if (!predicate || predicate(*event)) found.push_back(event);
  return found;
}

bool LiveEventDirector::HasActiveEvent(foundation::EventType eventType) const {
  return GetActiveEvent<EventBase>([eventType](const EventBase& event) { return event.EventType() == eventType; }) != nullptr;
}

bool LiveEventDirector::HasEvent(const ContentPackEventPredicate& predicate) const {
  // Only content pack events are considered; an empty predicate asks whether there is one at all.
  for (EventBase* event : _events.Live())
    if (auto* pack = dynamic_cast<const ContentPackEvent*>(event); pack && (!predicate || predicate(*pack))) return true;
  return false;
}

}  // namespace fernwake::events
