#pragma once
// The one place that knows which classes run each event type. Each kind registers its construction
// functions when it joins the game; a type with none, or a stored node its class refuses, is
// answered with none and an error in the log.

#include <functional>
#include <memory>
#include <string>

#include "events/model/event_base.h"
#include "events/organizers/event_organizer.h"
#include "foundation/text/enum_types.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::events {

class EventFactory {
 public:
  // How one kind is built: new from specs, or restored from its stored node. A restore function
  // answers none for a node it refuses. Any may be empty.
  struct Kind {
    std::function<std::unique_ptr<EventBase>(double, const EventSpecs&, const EventBase::Dependencies&)> NewEvent;
    std::function<std::unique_ptr<EventBase>(persistence::StorageDictionary)> RestoreEvent;
    std::function<std::unique_ptr<EventOrganizerBase>(const IEventOrganizerSpecs&, const EventOrganizerDependencies&)>
        NewOrganizer;
    std::function<std::unique_ptr<EventOrganizerBase>(persistence::StorageDictionary)> RestoreOrganizer;
  };

  static void Register(foundation::EventType type, Kind kind);
  // Forgets every kind; for tests.
  static void ResetForTests();

  static std::unique_ptr<EventBase> ConstructEvent(foundation::EventType type, double durationInSeconds,
                                                   const EventSpecs& specs, const EventBase::Dependencies& dependencies);
  static std::unique_ptr<EventBase> ConstructEvent(persistence::StorageDictionary storage);
  static std::unique_ptr<EventOrganizerBase> ConstructEventOrganizer(foundation::EventType type,
                                                                     const IEventOrganizerSpecs& specs,
                                                                     const EventOrganizerDependencies& dependencies);
  static std::unique_ptr<EventOrganizerBase> ConstructEventOrganizer(persistence::StorageDictionary storage);

  // Registers a kind from its organizer and event classes: new ones from their specs classes
  // (specs of another class are refused), restored ones through their restore functions.
  template <class TOrganizer, class TEvent>
  static void RegisterTypes() {
    Kind kind;
    kind.NewEvent = [](double duration, const EventSpecs& specs,
                       const EventBase::Dependencies& dependencies) -> std::unique_ptr<EventBase> {
      auto* typed = dynamic_cast<const typename TEvent::SpecsType*>(&specs);
      if (typed == nullptr) return nullptr;
      return std::make_unique<TEvent>(duration, *typed, dependencies);
    };
    kind.RestoreEvent = [](persistence::StorageDictionary storage) -> std::unique_ptr<EventBase> {
      return events::RestoreEvent<TEvent>(std::move(storage));
    };
    kind.NewOrganizer = [](const IEventOrganizerSpecs& specs,
                           const EventOrganizerDependencies& dependencies) -> std::unique_ptr<EventOrganizerBase> {
      auto* typed = dynamic_cast<const typename TOrganizer::SpecsType*>(&specs);
      if (typed == nullptr) return nullptr;
      return std::make_unique<TOrganizer>(*typed, dependencies);
    };
    kind.RestoreOrganizer = [](persistence::StorageDictionary storage) -> std::unique_ptr<EventOrganizerBase> {
      return RestoreEventOrganizer<TOrganizer>(std::move(storage));
    };
    Register(TOrganizer::Type, std::move(kind));
  }
};

}  // namespace fernwake::events
