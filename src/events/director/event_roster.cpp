/*
 * Owns the organizers of scheduled events, restores them from storage, and drops each one when it
 * ends or is cancelled. The constructor rebuilds the list, then ResolveDependencies supplies the
 * services that building new organizers needs. Every listed organizer reports its state changes to
 * OnStateChanged, which passes them on and does the removal. Because an organizer's call can
 * change the list midway, the loops that call into organizers walk a snapshot and check membership
 * before each step.
 */
#include "events/director/event_roster.h"

#include <exception>
#include <string>

#include "events/director/event_factory.h"
#include "events/director/stored_list.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::events {
namespace {

constexpr const char* Owner = "EventRoster";

// Subscribing and unsubscribing build the same key from the roster and "roster", so a subscription
// can be removed without keeping its function. The empty function fills in when only the key
// matters.
host::Delegate<void(economy::IEventOrganizer&)> RosterKey(LiveEventRoster* roster,
                                                          std::function<void(economy::IEventOrganizer&)> fn = nullptr) {
  if (!fn) fn = [](economy::IEventOrganizer&) {};
  return host::Delegate<void(economy::IEventOrganizer&)>::Keyed(roster, "roster", std::move(fn));
}

const char* StateName(EventOrganizerState state) {
  switch (state) {
    case EventOrganizerState::Pending: return "Pending";
    case EventOrganizerState::PreStart: return "PreStart";
    case EventOrganizerState::Active: return "Active";
    case EventOrganizerState::Expired: return "Expired";
    case EventOrganizerState::Ended: return "Ended";
    case EventOrganizerState::Cancelled: return "Cancelled";
  }
  // Reached only by a value outside the enum. With no default case above, compilers can warn when
  // a new state is left out.
  return "unknown";
}

// "R-1001 (EmergencyExpansions)": how the roster's log lines name an organizer.
std::string Named(const EventOrganizerBase& organizer) {
  return organizer.Identifier() + " (" + foundation::EnumExtensions::EnumName(organizer.EventType()) + ")";
}

bool Excluded(const std::vector<foundation::EventType>& excluded, foundation::EventType type) {
  return std::find(excluded.begin(), excluded.end(), type) != excluded.end();
}

}  // namespace

LiveEventRoster::LiveEventRoster(persistence::StorageDictionary storage) : _storage(std::move(storage)) {
  // Restored organizers join without an added notice, since nothing can have subscribed to the
  // roster yet. They are subscribed to only after the whole list is read.
  ReadStoredList<EventOrganizerBase>(_storage, EventOrganizersKey, Owner, _organizers,
                                     [](persistence::StorageDictionary node) {
                                       return std::shared_ptr<EventOrganizerBase>(
                                           EventFactory::ConstructEventOrganizer(std::move(node)));
                                     });
  for (EventOrganizerBase* organizer : _organizers.Live())
    organizer->StateChangedEvent().Subscribe(
        RosterKey(this, [this](economy::IEventOrganizer& changed) { OnStateChanged(changed); }));
}

LiveEventRoster::~LiveEventRoster() {
  // The handlers capture this roster, and organizers are shared, so one held elsewhere could
  // otherwise call into a destroyed roster.
  for (EventOrganizerBase* organizer : _organizers.Live()) organizer->StateChangedEvent().Unsubscribe(RosterKey(this));
}

void LiveEventRoster::ResolveDependencies(const EventOrganizerDependencies& dependencies) {
  ElementList<EventOrganizerBase>::Scope scope(_organizers);
  _dependencies = dependencies;
  // One organizer's call may end another and take it off the list. The snapshot keeps the loop
  // valid, and the check skips those already removed.
  for (const auto& organizer : _organizers.Snapshot())
    if (_organizers.Contains(*organizer)) organizer->ResolveDependencies(dependencies);
}

void LiveEventRoster::Initialize() {
  ElementList<EventOrganizerBase>::Scope scope(_organizers);
  auto snapshot = _organizers.Snapshot();
  // Runs from the last entry to the first. Organizers added meanwhile are not in the snapshot, so
  // this loop does not initialize them.
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    if (_organizers.Contains(**it)) (*it)->Initialize();
}

void LiveEventRoster::Release() {
  ElementList<EventOrganizerBase>::Scope scope(_organizers);
  for (const auto& organizer : _organizers.Snapshot())
    if (_organizers.Contains(*organizer)) organizer->Release();
}

persistence::StorageDictionary LiveEventRoster::Serialize() {
  // Lets go of the organizers parked by OnStateChanged, so a plain pointer to a removed organizer
  // must not be kept across a save.
  _organizers.Collect();
  // Replaces only the organizer list; other keys in the stored dictionary stay as they were.
  _storage.InternalDictionary()->insert_or_assign(
      std::string(EventOrganizersKey), persistence::SaveValue(_organizers.Write([](EventOrganizerBase& organizer) {
        return persistence::SaveValue(organizer.Serialize().InternalDictionary());
      })));
  return _storage;
}

void LiveEventRoster::Add(std::shared_ptr<EventOrganizerBase> organizer) {
  // Must come before the append, which moves the pointer away.
  organizer->StateChangedEvent().Subscribe(
      RosterKey(this, [this](economy::IEventOrganizer& changed) { OnStateChanged(changed); }));
  _organizers.Append(std::move(organizer));
}

EventOrganizerBase* LiveEventRoster::CreateOrUpdateEventOrganizer(foundation::EventType type,
                                                                  const IEventOrganizerSpecs& specs,
                                                                  bool initializeOrganizer) {
  ElementList<EventOrganizerBase>::Scope scope(_organizers);
  if (EventOrganizerBase* existing = FindOrganizerById(specs.Identifier())) {
    // Null here means the existing organizer was updated, not that the call failed. If it refuses
    // the specs, Cancel leads through OnStateChanged to its removal, which frees the identifier
    // for the new organizer below.
    if (existing->UpdateSpecs(specs)) return nullptr;
    existing->Cancel();
  }
  // Only building a new organizer needs the services; an accepted update has already returned
  // above.
  if (!_dependencies) {
    host::EngineLog::Error(std::string("[") + Owner + "] An organizer was asked for before the roster had its services");
    return nullptr;
  }
  std::shared_ptr<EventOrganizerBase> organizer(EventFactory::ConstructEventOrganizer(type, specs, *_dependencies));
  if (!organizer) return nullptr;
  Add(organizer);
  // The organizer's steps are logged, so that a session's log shows an event's whole life.
  host::EngineLog::Log(std::string("[") + Owner + "] " + Named(*organizer) + " added, " + StateName(organizer->State()));
  _addedEvent.Raise(*organizer);
  // A listener to the added notice, or Initialize itself, may end the organizer at once.
  // Membership is therefore checked before initializing and again before answering, while the
  // local shared pointer keeps the object alive for both checks.
  if (initializeOrganizer && _organizers.Contains(*organizer)) organizer->Initialize();
  return _organizers.Contains(*organizer) ? organizer.get() : nullptr;
}

void LiveEventRoster::OnStateChanged(economy::IEventOrganizer& changed) {
  // No scope here: the organizer is inside its own call. When no roster call runs it is parked
  // until the roster's save, so that a roster call nested in the rest of the raise cannot destroy it.
  auto& organizer = static_cast<EventOrganizerBase&>(changed);
  host::EngineLog::Log(std::string("[") + Owner + "] " + Named(organizer) + " is " + StateName(organizer.State()));
  // Raised before any removal, so listeners to an Ended or Cancelled notice can still find the
  // organizer in the roster.
  _stateChangedEvent.Raise(organizer);
  if (organizer.State() != EventOrganizerState::Ended && organizer.State() != EventOrganizerState::Cancelled) return;
  // A listener above may have caused a nested state change that already removed it; stopping here
  // keeps the removed notice and Release from running twice.
  if (!_organizers.Contains(organizer)) return;
  // Unsubscribed first, so a state change during the removed notice or Release does not come back
  // here.
  organizer.StateChangedEvent().Unsubscribe(RosterKey(this));
  _organizers.Remove(organizer);
  host::EngineLog::Log(std::string("[") + Owner + "] " + Named(organizer) + " removed, " +
                       std::to_string(_organizers.Live().size()) + " left");
  // By now lookups no longer find the organizer, but it is not yet released, so listeners can
  // still read it.
  _removedEvent.Raise(organizer);
  organizer.Release();
}

std::vector<EventOrganizerBase*> LiveEventRoster::FindEventOrganizers(const Predicate& predicate) const {
  std::vector<EventOrganizerBase*> found;
  for (EventOrganizerBase* organizer : _organizers.Live())
    if (!predicate || predicate(*organizer)) found.push_back(organizer);
  return found;
}

std::vector<EventOrganizer*> LiveEventRoster::FindEventOrganizers(const EventRoster::OrganizerPredicate& predicate) {
  std::vector<EventOrganizer*> found;
  for (EventOrganizerBase* organizer : _organizers.Live())
    if (!predicate || predicate(*organizer)) found.push_back(organizer);
  return found;
}

// Answers the first match in list order, regardless of time left; an empty predicate matches the
// first organizer.
EventOrganizerBase* LiveEventRoster::FindEventOrganizer(const Predicate& predicate) const {
  for (EventOrganizerBase* organizer : _organizers.Live())
    if (!predicate || predicate(*organizer)) return organizer;
  return nullptr;
}

walkers::IWalkerEventOrganizer* LiveEventRoster::FindEventOrganizer(
    const walkers::IWalkerEventRoster::OrganizerPredicate& predicate) {
  for (EventOrganizerBase* organizer : _organizers.Live())
    if (!predicate || predicate(*organizer)) return organizer;
  return nullptr;
}

EventOrganizerBase* LiveEventRoster::FindOrganizerById(const std::string& identifier) const {
  return FindEventOrganizer([&identifier](const EventOrganizerBase& o) { return o.Identifier() == identifier; });
}

bool LiveEventRoster::HasAnyActiveEvent(const std::vector<foundation::EventType>& excluded) const {
  return FindEventOrganizer([&excluded](const EventOrganizerBase& o) {
           return o.State() == EventOrganizerState::Active && !Excluded(excluded, o.EventType());
         }) != nullptr;
}

bool LiveEventRoster::HasScheduledEvents(const std::vector<foundation::EventType>& excluded,
                                         std::optional<double> daysLimit) const {
  // Read once, so that all organizers are measured against the same moment.
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  return FindEventOrganizer([&](const EventOrganizerBase& o) {
           if (o.State() != EventOrganizerState::Pending && o.State() != EventOrganizerState::PreStart) return false;
           if (Excluded(excluded, o.EventType())) return false;
           auto* timeBased = dynamic_cast<const ITimeBasedEventOrganizer*>(&o);
           if (timeBased == nullptr || timeBased->EventStartProcess() == nullptr) return false;
           // The start process counts down to the event's start, so its end time is the moment the
           // event begins.
           std::optional<foundation::DateTime> start = timeBased->EventStartProcess()->EndTime();
           if (!start) return false;
           // The limit is inclusive: with 1.5 days at midnight on Monday, a start at noon on
           // Tuesday counts and one a second later does not. A start already past also counts
           // while the organizer is still Pending or PreStart.
           return !daysLimit || *start <= now + foundation::TimeSpan::FromDays(*daysLimit);
         }) != nullptr;
}

}  // namespace fernwake::events
