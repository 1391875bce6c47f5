/*
 * Moves one event through its states: Active to Expired to Ended, with Cancelled reachable from
 * the first two. The end timer and watched conditions lead to the Try methods, which check the
 * state, ask a gate, and let an Enter method change the state, run the kind's hooks and raise the
 * state event. A restored event is built in two steps, because its timer and state checkers need
 * the services that arrive with ResolveDependencies.
 */
#include "events/model/event_base.h"

#include <algorithm>
#include <exception>
#include <string>

#include "events/conditions/condition_checkers.h"
#include "host/core/log.h"
#include "persistence/clock/time_storage.h"

namespace fernwake::events {
namespace {

// Bounds of the stored number: 0 or 5 is refused by CanRestore before the constructor casts it to
// EventState. A new state outside 1 to 4 needs this range widened, or its saves will not restore.
bool IsKnownState(int32_t state) { return state >= 1 && state <= 4; }

}  // namespace

EventBase::EventBase(double durationInSeconds, const Dependencies& dependencies)
    : _tryExpireConditions([this] { TryExpireEvent(); }),
      _tryEndConditions([this] { TryEndEvent(); }),
      _runner(dependencies.RoutineRunner) {
  StartEndProcess(durationInSeconds);
  AddStateConditions();
}

// Only reads the node. Until ResolveDependencies runs there is no runner, no timer and no state
// checker in the gates.
EventBase::EventBase(persistence::StorageDictionary storage)
    : _storage(std::move(storage)),
      _tryExpireConditions([this] { TryExpireEvent(); }),
      _tryEndConditions([this] { TryEndEvent(); }) {
  try {
    _state = static_cast<EventState>(_storage.Get<int32_t>(StateKey, static_cast<int32_t>(EventState::Active)));
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("Event: ") + error.what() + "; its state reads as Active");
    _state = EventState::Active;
  }
  try {
    std::optional<persistence::StorageDictionary> process;
    // The timer record is parked, since rebuilding it needs the runner. Without a record an Active
    // event stays timerless until UpdateSpecs is given a duration.
    if (_storage.TryGetStorageDict(EventProcessKey, process) && process) _endProcessStorage = *process;
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("Event: ") + error.what() + "; it has no end timer");
  }
}

EventBase::~EventBase() {
  _tryExpireConditions.Dispose();
  _tryEndConditions.Dispose();
}

foundation::EventType EventBase::GetEventType(const persistence::StorageDictionary& storage) {
  try {
    return static_cast<foundation::EventType>(storage.Get<int32_t>(EventTypeKey, 0));
  } catch (const std::exception& error) {
    host::EngineLog::Error(std::string("Event: ") + error.what());
    return foundation::EventType::None;
  }
}

bool EventBase::CanRestore(const persistence::StorageDictionary& storage, foundation::EventType expected) {
  const foundation::EventType stored = GetEventType(storage);
  if (stored != expected) {
    host::EngineLog::Error("Incompatible " + std::string(EventTypeKey) + " '" + std::to_string(static_cast<int32_t>(stored)) +
                           "' found. Expected '" + std::to_string(static_cast<int32_t>(expected)) + "'");
    return false;
  }
  int32_t state = static_cast<int32_t>(EventState::Active);
  try {
    state = storage.Get<int32_t>(StateKey, state);
  } catch (const std::exception&) {
    return true;  // read as Active, logged by the constructor
  }
  if (!IsKnownState(state)) {
    host::EngineLog::Error("Event: unknown " + std::string(StateKey) + " " + std::to_string(state) + "; not restored");
    return false;
  }
  return true;
}

// Ties each gate to the one state it may be passed in. Each way of building an event calls this
// once: the constructor for a new one, ResolveDependencies for a restored one.
void EventBase::AddStateConditions() {
  _tryExpireConditions.AddCondition(
      MakeCondition<EventStateConditionChecker>(static_cast<IEventBase&>(*this),
                                                EventStateConditionChecker::StatePredicate(
                                                    [](EventState state) { return state == EventState::Active; })));
  _tryEndConditions.AddCondition(
      MakeCondition<EventStateConditionChecker>(static_cast<IEventBase&>(*this),
                                                EventStateConditionChecker::StatePredicate(
                                                    [](EventState state) { return state == EventState::Expired; })));
}

void EventBase::StartEndProcess(double durationInSeconds) {
  // Retire the old timer first; assigning over it would destroy an object that views may still
  // follow.
  DropEndProcess();
  _eventEndProcess = std::make_unique<foundation::RoutineAction>(_runner, durationInSeconds,
                                                                 [this] { OnEventEndProcessCompleted(); });
}

void EventBase::ResolveDependencies(const Dependencies& dependencies) {
  _runner = dependencies.RoutineRunner;
  if (_endProcessStorage) {
    _eventEndProcess = std::make_unique<foundation::RoutineAction>(
        persistence::ReadRoutineActionRecord(*_endProcessStorage), _runner, [this] { OnEventEndProcessCompleted(); });
    // The record is used up, so a later call cannot rebuild the timer from stale data.
    _endProcessStorage.reset();
  }
  AddStateConditions();
}

// Repeats only the hook of the stored state. OnExpiring is not replayed and no state event is
// raised here; an Active event needs nothing, as its timer and gates carry it on.
void EventBase::Initialize() {
  switch (_state) {
    case EventState::Expired:
      OnExpired();
      break;
    case EventState::Ended:
      OnEnded();
      break;
    case EventState::Cancelled:
      OnCancelled();
      break;
    case EventState::Active:
      break;
  }
}

void EventBase::OnEventEndProcessCompleted() {
  // A second completion is possible: the gate refuses the first, the event stays Active with no
  // timer, and UpdateSpecs starts another. The earlier finished timer is then retired instead of
  // being destroyed by the assignment below.
  if (_finishedEndProcess) _retiredEndProcesses.push_back(std::move(_finishedEndProcess));
  _finishedEndProcess = std::move(_eventEndProcess);
  TryExpireEvent();
}

void EventBase::DropEndProcess() {
  if (!_eventEndProcess) return;
  _eventEndProcess->CancelAction();
  // Views that show the timer follow it for as long as the event lives: it stays until then.
  _retiredEndProcesses.push_back(std::move(_eventEndProcess));
}

void EventBase::TryExpireEvent() {
  // Late calls, such as a condition changing after a cancel, stop here without evaluating the
  // gate.
  if (_state != EventState::Active) return;
  if (!_tryExpireConditions.TryPassConditions()) return;
  // A nested pass may have expired the event already.
  if (_state != EventState::Active) return;
  EnterExpiredState();
}

void EventBase::EnterExpiredState() {
  DropEndProcess();
  _tryExpireConditions.Reset();
  _state = EventState::Expired;
  // OnExpiring runs before listeners hear of the change and OnExpired after, because OnExpired may
  // end the event at once. Were it called first, listeners would hear of Ended before the notice
  // meant for Expired.
  OnExpiring();
  FireStateChangedEvent();
  OnExpired();
}

void EventBase::TryEndEvent() {
  if (_state != EventState::Expired) return;
  if (!_tryEndConditions.TryPassConditions()) return;
  // Passing the gate runs conditions that may themselves have ended or cancelled the event, so the
  // state is read again.
  if (_state != EventState::Expired) return;
  EnterEndedState();
}

void EventBase::EnterEndedState() {
  _tryEndConditions.Reset();
  _state = EventState::Ended;
  // Unlike expiry, the hook comes before the notice: listeners find the kind's OnEnded work
  // already done.
  OnEnded();
  FireStateChangedEvent();
}

void EventBase::Cancel() {
  // Final states stay final: a second cancel would run the kind's clean-up and announce it again.
  if (_state == EventState::Ended || _state == EventState::Cancelled) return;
  _tryEndConditions.Reset();
  _tryExpireConditions.Reset();
  // Set before the hook and the notice, so a nested Cancel from either returns at the check above.
  _state = EventState::Cancelled;
  DropEndProcess();
  OnCancelled();
  FireStateChangedEvent();
}

bool EventBase::ShouldConsumeProduct(const std::string&) const { return false; }

void EventBase::ConsumeProduct(const std::string&, const std::function<void(bool)>&) {}

// Asks the virtual EventCurrencies, so a kind that overrides the list is respected here too. An
// empty list answers false.
bool EventBase::CanEarnEventCurrencyOfType(foundation::CurrencyType type) const {
  const auto& currencies = EventCurrencies();
  return std::find(currencies.begin(), currencies.end(), type) != currencies.end();
}

// Leaves the state alone and runs no hook or notice, unlike Cancel. The timer is gone afterwards,
// so a Serialize that should keep it must come first.
void EventBase::Release() {
  _tryExpireConditions.Dispose();
  _tryEndConditions.Dispose();
  DropEndProcess();
}

persistence::StorageDictionary EventBase::Serialize() {
  _storage.Set(EventTypeKey, static_cast<int32_t>(EventType()));
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  if (_eventEndProcess)
    _storage.Set(EventProcessKey, persistence::WriteRoutineActionRecord(_eventEndProcess->Serialize()));
  else
    _storage.Remove(EventProcessKey);
  return _storage;
}

}  // namespace fernwake::events
