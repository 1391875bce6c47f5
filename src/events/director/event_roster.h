#pragma once
// Every scheduled live event's organizer, from its announcement by the feed until it ends or is
// cancelled. Stored entries no kind can restore are kept as they were and written back in place.
// The walker balloons look up their milestone event through it too.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/director/element_list.h"
#include "events/organizers/event_organizer.h"
#include "persistence/storage/storage_dictionary.h"
#include "walkers/ports/walker_events.h"

namespace fernwake::events {

class LiveEventRoster final : public EventRoster, public walkers::IWalkerEventRoster {
 public:
  static constexpr const char* EventOrganizersKey = "EventOrganizers";
  using Predicate = std::function<bool(const EventOrganizerBase&)>;

  explicit LiveEventRoster(persistence::StorageDictionary storage);
  ~LiveEventRoster() override;
  LiveEventRoster(const LiveEventRoster&) = delete;
  LiveEventRoster& operator=(const LiveEventRoster&) = delete;

  void ResolveDependencies(const EventOrganizerDependencies& dependencies);
  void Initialize();
  void Release();
  persistence::StorageDictionary Serialize();

  // The new organizer; none when the existing one of that identifier took the specs, or when no
  // kind takes the type. Specs it refuses cancel it and start the identifier over from Pending.
  EventOrganizerBase* CreateOrUpdateEventOrganizer(foundation::EventType type, const IEventOrganizerSpecs& specs,
                                                   bool initializeOrganizer);

  std::vector<EventOrganizerBase*> FindEventOrganizers(const Predicate& predicate) const;
  template <class M>
  std::vector<M*> FindEventOrganizers(const std::function<bool(const M&)>& predicate = nullptr) const {
    std::vector<M*> found;
    for (EventOrganizerBase* organizer : _organizers.Live())
      if (auto* typed = dynamic_cast<M*>(organizer); typed && (!predicate || predicate(*typed))) found.push_back(typed);
    return found;
  }
  EventOrganizerBase* FindEventOrganizer(const Predicate& predicate) const;
  EventOrganizerBase* FindOrganizerById(const std::string& identifier) const;
  template <class M>
  M* FindEventOrganizerById(const std::string& identifier) const {
    return dynamic_cast<M*>(FindOrganizerById(identifier));
  }
  template <class M>
  bool TryGetEventOrganizerById(const std::string& identifier, M*& found) const {
    found = FindEventOrganizerById<M>(identifier);
    return found != nullptr;
  }
  template <class M>
  bool TryGetEventOrganizer(foundation::EventType type, M*& found) const {
    found = dynamic_cast<M*>(FindEventOrganizer([type](const EventOrganizerBase& o) { return o.EventType() == type; }));
    return found != nullptr;
  }
  template <class M>
  bool EventOrganizerExists(const std::function<bool(const M&)>& predicate = nullptr) const {
    return !FindEventOrganizers<M>(predicate).empty();
  }
  // Whether the organizer is, among the matching organizers of class M, the one whose end timer
  // has the least time left (none counting as none left); equal times keep list order.
  template <class M>
  bool IsFirstAwaitingEventOrganizer(const EventOrganizerBase& organizer,
                                     const std::function<bool(const M&)>& predicate = nullptr) const {
    const M* first = nullptr;
    double firstLeft = 0;
    for (const M* candidate : FindEventOrganizers<M>(predicate)) {
      auto* process = candidate->EventEndProcess();
      const double left = process == nullptr ? 0.0 : process->RemainingTimeSeconds();
      if (first == nullptr || left < firstLeft) first = candidate, firstLeft = left;
    }
    return first != nullptr && static_cast<const EventOrganizerBase*>(first) == &organizer;
  }
  bool HasAnyActiveEvent(const std::vector<foundation::EventType>& excluded) const;
  // Pending or pre-start time-based organizers whose start is set and no later than the trusted
  // clock's now plus the days limit (any start without one).
  bool HasScheduledEvents(const std::vector<foundation::EventType>& excluded,
                          std::optional<double> daysLimit = std::nullopt) const;

  // economy::IEventRoster
  economy::IEventOrganizer* FindEventOrganizerById(std::string_view identifier) override {
    return FindOrganizerById(std::string(identifier));
  }
  host::Event<economy::IEventOrganizer&>& EventOrganizerRemovedEvent() override { return _removedEvent; }
  // EventRoster (the views)
  host::Event<economy::IEventOrganizer&>& EventOrganizerAddedEvent() override { return _addedEvent; }
  host::Event<economy::IEventOrganizer&>& EventOrganizerStateChangedEvent() override { return _stateChangedEvent; }
  std::vector<EventOrganizer*> FindEventOrganizers(const EventRoster::OrganizerPredicate& predicate) override;
  // walkers::IWalkerEventRoster
  walkers::IWalkerEventOrganizer* FindEventOrganizer(
      const walkers::IWalkerEventRoster::OrganizerPredicate& predicate) override;

  size_t Count() const { return _organizers.Live().size(); }

 private:
  void Add(std::shared_ptr<EventOrganizerBase> organizer);
  void OnStateChanged(economy::IEventOrganizer& organizer);

  persistence::StorageDictionary _storage;
  ElementList<EventOrganizerBase> _organizers;
  std::optional<EventOrganizerDependencies> _dependencies;
  host::Event<economy::IEventOrganizer&> _addedEvent;
  host::Event<economy::IEventOrganizer&> _removedEvent;
  host::Event<economy::IEventOrganizer&> _stateChangedEvent;
};

}  // namespace fernwake::events
