/*
 * Moves one organizer through its states and keeps its link to the event the director runs for it.
 * The condition collections call the Try methods, which check state and remaining time, then
 * either call a hook of the derived kind or one of the Enter methods. Each Enter method resets
 * both collections, runs its first hook, sets the state and raises the state event, in that order.
 * The Try methods do nothing until Initialize has run, and a restored organizer needs
 * ResolveDependencies before that.
 */
#include "events/organizers/event_organizer.h"

#include <exception>
#include <string>

#include "events/director/event_director.h"
#include "events/model/event_base.h"

namespace fernwake::events {
namespace {

// Must grow with the enum: a saved state outside the range, such as 6, makes CanRestore refuse the
// node.
bool IsKnownState(int32_t state) { return state >= 0 && state <= 5; }

}  // namespace

EventOrganizerBase::EventOrganizerBase(const Dependencies& dependencies)
    : _eventDirector(dependencies.EventDirector),
      _popupManager(dependencies.PopupManager),
      _tryPreStartConditions([this] { TryPreStartEvent(); }),
      _tryStartConditions([this] { TryStartEvent(); }) {}

// The director stays null here. If Initialize ran before ResolveDependencies, an Active organizer
// would be treated as if its event had gone.
EventOrganizerBase::EventOrganizerBase(persistence::StorageDictionary storage)
    : _storage(std::move(storage)),
      _tryPreStartConditions([this] { TryPreStartEvent(); }),
      _tryStartConditions([this] { TryStartEvent(); }) {
  try {
    // Cast without a range check, which is why CanRestore has to come first.
    _state = static_cast<EventOrganizerState>(_storage.Get<int32_t>(StateKey, 0));
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("EventOrganizer: ") + error.what() + "; its state reads as Pending");
    _state = EventOrganizerState::Pending;
  }
  try {
    _participatedInEvent = _storage.Get<bool>(ParticipatedKey, false);
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("EventOrganizer: ") + error.what() + "; it reads as not participated");
  }
}

// The collections and subscriptions hold callbacks that capture this, so they must be dropped
// here. The director is called through a plain pointer and must still exist if an event is held.
EventOrganizerBase::~EventOrganizerBase() {
  _tryPreStartConditions.Dispose();
  _tryStartConditions.Dispose();
  LetGoOfEvent();
}

foundation::EventType EventOrganizerBase::GetEventType(const persistence::StorageDictionary& storage) {
  try {
    return static_cast<foundation::EventType>(storage.Get<int32_t>(EventTypeKey, 0));
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("EventOrganizer: ") + error.what());
    return foundation::EventType::None;
  }
}

bool EventOrganizerBase::CanRestore(const persistence::StorageDictionary& storage, foundation::EventType expected) {
  const foundation::EventType stored = GetEventType(storage);
  if (stored != expected) {
    host::EngineLog::Error("Incompatible " + std::string(EventTypeKey) + " '" + std::to_string(static_cast<int32_t>(stored)) +
                           "' found. Expected '" + std::to_string(static_cast<int32_t>(expected)) + "'");
    return false;
  }
  int32_t state = 0;
  try {
    state = storage.Get<int32_t>(StateKey, 0);
  } catch (const std::exception&) {
    return true;  // read as Pending, logged by the constructor
  }
  if (!IsKnownState(state)) {
    host::EngineLog::Error("EventOrganizer: unknown " + std::string(StateKey) + " " + std::to_string(state) + "; not restored");
    return false;
  }
  return true;
}

IEventBase* EventOrganizerBase::Event() const { return _event; }

// The cast gives null both when no event is held and when its kind has no milestones.
walkers::IWalkerMilestonesEvent* EventOrganizerBase::MilestonesEvent() const {
  return dynamic_cast<walkers::IWalkerMilestonesEvent*>(_event);
}

void EventOrganizerBase::ResolveDependencies(const Dependencies& dependencies) {
  _eventDirector = dependencies.EventDirector;
  _popupManager = dependencies.PopupManager;
}

void EventOrganizerBase::Initialize() {
  if (_initialized) return;
  // Set before the hook, so that Try calls made from OnInitialize are not ignored.
  _initialized = true;
  OnInitialize();
  if (_state == EventOrganizerState::Expired) {
    OnEventExpired();
    return;
  }
  // The null check skips an organizer that already holds its event. Binding a restored one runs no
  // state hooks, because the state doesn't change.
  if (_state == EventOrganizerState::Active && _event == nullptr) {
    EventBase* event = nullptr;
    if (_eventDirector != nullptr && _eventDirector->TryGetEventById(Identifier(), event)) {
      HoldEvent(*event);
    } else if (_participatedInEvent) {
      EnterExpiredState();
    } else {
      // EnterActiveState sets the participation flag, so false here can only come from storage.
      // Such an organizer skips Expired.
      EnterEndedState();
    }
  }
}

void EventOrganizerBase::TryPreStartEvent() {
  if (!_initialized) return;
  if (EventDurationInSeconds() <= 0) {
    EnterEndedState();
    return;
  }
  // Passing the conditions doesn't enter PreStart by itself; the derived kind's hook decides that.
  if (_state == EventOrganizerState::Pending && _tryPreStartConditions.TryPassConditions()) OnTryPreStartEvent();
}

void EventOrganizerBase::TryStartEvent() {
  if (!_initialized) return;
  if (_state == EventOrganizerState::PreStart) {
    // Running out of time in PreStart leads to Expired, whereas from Pending it leads to Ended.
    if (EventDurationInSeconds() <= 0) EnterExpiredState();
    else if (_tryStartConditions.TryPassConditions()) TryCreateEvent();
  } else if (_state == EventOrganizerState::Pending) {
    TryPreStartEvent();
  }
}

void EventOrganizerBase::TryCreateEvent() {
  if (_eventDirector == nullptr) return;
  EventBase* event = _eventDirector->StartEvent(EventType(), EventDurationInSeconds(), GetEventSpecs());
  if (event == nullptr) return;  // stays in PreStart and tries again on the next start attempt
  _event = event;
  EnterActiveState();
}

// Active is left alone: a running event finishes when the director reports its removal, through
// OnEventRemoved.
void EventOrganizerBase::TryEndEvent() {
  if (!_initialized) return;
  if ((_state == EventOrganizerState::Pending || _state == EventOrganizerState::PreStart) && EventDurationInSeconds() <= 0)
    EnterEndedState();
  else if (_state == EventOrganizerState::Expired)
    OnTryEndEvent();
}

// Neither this nor the other Enter methods check the current state, so the caller must have done
// so.
void EventOrganizerBase::EnterPreStartState() {
  _tryPreStartConditions.Reset();
  _tryStartConditions.Reset();
  OnEventPreStarting();
  _state = EventOrganizerState::PreStart;
  FireStateChangedEvent();
  OnEventPreStarted();
}

void EventOrganizerBase::EnterActiveState() {
  _tryPreStartConditions.Reset();
  _tryStartConditions.Reset();
  // TryCreateEvent stored only the pointer. The lifetime and subscriptions are taken here, before
  // the hooks, so a popup the event asks for during them is heard.
  if (_event != nullptr) HoldEvent(*_event);
  _participatedInEvent = true;
  OnEventStarting();
  _state = EventOrganizerState::Active;
  FireStateChangedEvent();
  OnEventStarted();
}

void EventOrganizerBase::EnterExpiredState() {
  _tryPreStartConditions.Reset();
  _tryStartConditions.Reset();
  OnEventExpiring();
  _state = EventOrganizerState::Expired;
  FireStateChangedEvent();
  OnEventExpired();
}

void EventOrganizerBase::EnterEndedState() {
  _tryPreStartConditions.Reset();
  _tryStartConditions.Reset();
  OnEventEnding();
  _state = EventOrganizerState::Ended;
  // Raised last, with no hook after it, since the roster removes an Ended organizer.
  FireStateChangedEvent();
}

void EventOrganizerBase::Cancel() {
  if (_state == EventOrganizerState::Cancelled) return;
  _tryPreStartConditions.Reset();
  _tryStartConditions.Reset();
  if (_event != nullptr) {
    EventBase* event = _event;
    // Read before LetGoOfEvent, which clears both the pointer and the lifetime.
    const bool alive = !_eventLifetime.expired();
    // Must come before the event is cancelled. Otherwise its removal could reach OnEventRemoved
    // while the state is still Active and move the organizer to Expired on its way to Cancelled.
    LetGoOfEvent();
    if (alive) event->Cancel();
  } else {
    LetGoOfEvent();
  }
  OnCancelling();
  _state = EventOrganizerState::Cancelled;
  FireStateChangedEvent();
}

void EventOrganizerBase::HoldEvent(EventBase& event) {
  // Prevents double subscriptions when binding again. The argument may be the held event itself,
  // which is fine because only the pointer is cleared, not the object.
  LetGoOfEvent();
  _event = &event;
  _eventLifetime = event.Lifetime();
  _popupToken = event.EventPopupRequestedEvent.Subscribe(
      [this](EventBase& from, const EventPopupRequestData& data) {
        RequestInSequence(&data, GetEventPopupRequest(from, &data));
      });
  _infoPopupToken = event.EventInfoPopupRequestedEvent.Subscribe(
      [this](EventBase& from, const EventPopupRequestData& data) {
        RequestInSequence(&data, GetEventInfoPopupRequest(from, &data));
      });
  if (_eventDirector != nullptr)
    _removedToken = _eventDirector->EventRemovedEvent.Subscribe([this](IEventBase& removed) { OnEventRemoved(removed); });
}

// Unsubscribes from the held event (while it lives) and the director, and drops the event.
void EventOrganizerBase::LetGoOfEvent() {
  if (_event != nullptr && !_eventLifetime.expired()) {
    _event->EventPopupRequestedEvent.Unsubscribe(_popupToken);
    _event->EventInfoPopupRequestedEvent.Unsubscribe(_infoPopupToken);
  }
  if (_eventDirector != nullptr && _removedToken != 0) _eventDirector->EventRemovedEvent.Unsubscribe(_removedToken);
  // Zero means not subscribed, so a repeated call, such as Release followed by the destructor,
  // does nothing more.
  _popupToken = _infoPopupToken = _removedToken = 0;
  _event = nullptr;
  _eventLifetime.reset();
}

void EventOrganizerBase::OnEventRemoved(IEventBase& removed) {
  if (_state != EventOrganizerState::Active) return;
  auto* event = dynamic_cast<EventBase*>(&removed);
  // The director reports removals of other organizers' events too, hence the comparison of
  // identifiers.
  if (event == nullptr || event->Identifier() != Identifier()) return;
  // Done first so that the expiry hooks and state listeners find no event here.
  LetGoOfEvent();
  EnterExpiredState();
}

void EventOrganizerBase::Release() {
  _tryPreStartConditions.Dispose();
  _tryStartConditions.Dispose();
  LetGoOfEvent();
}

persistence::StorageDictionary EventOrganizerBase::Serialize() {
  // Written into the dictionary the organizer was restored from, so other entries in it are kept.
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  _storage.Set(EventTypeKey, static_cast<int32_t>(EventType()));
  _storage.Set(ParticipatedKey, _participatedInEvent);
  return _storage;
}

void EventOrganizerBase::RequestInSequence(const EventPopupRequestData* data, app::PopupManager::RequestPtr request) {
  if (_popupManager == nullptr || !request) return;
  _popupManager->RequestInSequence(data != nullptr ? data->PopupSequence : nullptr, std::move(request));
}

void EventOrganizerBase::RequestPreStartEventPopup(const EventPopupRequestData* data) {
  // Checked before the request is built, since building one can log a warning about missing
  // content.
  if (_popupManager == nullptr) return;
  RequestInSequence(data, GetEventPreStartPopupRequest(data));
}

void EventOrganizerBase::RequestEventPopup(const EventPopupRequestData* data) {
  if (_event != nullptr) RequestInSequence(data, GetEventPopupRequest(*_event, data));
}

void EventOrganizerBase::RequestEventInfoPopup(const EventPopupRequestData* data) {
  if (_event != nullptr) RequestInSequence(data, GetEventInfoPopupRequest(*_event, data));
}

void EventOrganizerBase::RequestEventStartedPopup(const EventPopupRequestData* data) {
  if (_event != nullptr) RequestInSequence(data, GetEventStartedPopupRequest(*_event, data));
}

}  // namespace fernwake::events
