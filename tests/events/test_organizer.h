#pragma once
// A small organizer kind for the tests and the fuzzer, beside the test event kind: its hooks note
// their calls in one log (with the state at the time), it pre-starts at once, ends when asked once
// expired, and its end timer is a plain timer on the game runner.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/director/event_director.h"
#include "events/director/event_factory.h"
#include "events/director/event_roster.h"
#include "events/organizers/event_organizer.h"
#include "test_event.h"

namespace fernwake::events::testing {

using TestOrganizerSpecs = EventOrganizerSpecs<TestSpecs>;

class TestOrganizer final : public EventOrganizerOf<TestOrganizerSpecs> {
 public:
  static constexpr foundation::EventType Type = TestEvent::Type;

  TestOrganizer(const TestOrganizerSpecs& specs, const Dependencies& dependencies)
      : EventOrganizerOf(specs, dependencies), _runner(dependencies.RoutineRunner) {}
  explicit TestOrganizer(persistence::StorageDictionary storage) : EventOrganizerOf(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }
  RequestableAsset* EventAsset() const override { return nullptr; }
  void ResolveDependencies(const Dependencies& dependencies) override {
    EventOrganizerOf::ResolveDependencies(dependencies);
    _runner = dependencies.RoutineRunner;
  }

  using EventOrganizerBase::TryEndEvent;
  using EventOrganizerBase::TryPreStartConditions;
  using EventOrganizerBase::TryPreStartEvent;
  using EventOrganizerBase::TryStartConditions;
  using EventOrganizerBase::TryStartEvent;

  // The time left on the organizer's end timer, or none without a timer.
  foundation::RoutineAction* EventEndProcess() const { return _endProcess.get(); }
  void StartEndProcess(double seconds) {
    _endProcess = std::make_unique<foundation::RoutineAction>(_runner, seconds, [] {});
  }

  double duration = 3600;
  bool acceptSpecs = true;
  std::optional<double> updatedDuration = 1800.0;
  // Shared by the organizers of one test; each line is "<identifier> <hook> <state>".
  std::vector<std::string>* log = nullptr;
  std::vector<int> updatedFrom;
  std::function<void(TestOrganizer&)> onStarted;
  std::function<void(TestOrganizer&)> onInitialize;

 protected:
  double EventDurationInSeconds() const override { return duration; }
  bool CanUpdateSpecs(const TestOrganizerSpecs&) const override { return acceptSpecs; }
  void OnSpecsUpdated(const TestOrganizerSpecs& old) override { updatedFrom.push_back(old.Specs.Reward); }
  std::optional<double> CalcEventDurationInSecondsForEventSpecs(const TestOrganizerSpecs&) const override {
    return updatedDuration;
  }
  void OnInitialize() override {
    Note("OnInitialize");
    if (onInitialize) onInitialize(*this);
  }
  void OnCancelling() override { Note("OnCancelling"); }
  void OnTryPreStartEvent() override {
    Note("OnTryPreStartEvent");
    EnterPreStartState();
  }
  void OnTryEndEvent() override {
    Note("OnTryEndEvent");
    EnterEndedState();
  }
  void OnEventPreStarting() override { Note("OnEventPreStarting"); }
  void OnEventPreStarted() override { Note("OnEventPreStarted"); }
  void OnEventStarting() override { Note("OnEventStarting"); }
  void OnEventStarted() override {
    Note("OnEventStarted");
    if (onStarted) onStarted(*this);
  }
  void OnEventExpiring() override { Note("OnEventExpiring"); }
  void OnEventExpired() override { Note("OnEventExpired"); }
  void OnEventEnding() override { Note("OnEventEnding"); }
  app::PopupManager::RequestPtr GetEventPreStartPopupRequest(const EventPopupRequestData*) override { return Popup(); }
  app::PopupManager::RequestPtr GetEventStartedPopupRequest(EventBase&, const EventPopupRequestData*) override {
    return Popup();
  }
  app::PopupManager::RequestPtr GetEventInfoPopupRequest(EventBase&, const EventPopupRequestData*) override {
    return Popup();
  }
  app::PopupManager::RequestPtr GetEventPopupRequest(EventBase&, const EventPopupRequestData*) override {
    return Popup();
  }

 private:
  app::PopupManager::RequestPtr Popup() {
    Note("popup");
    return nullptr;
  }
  void Note(const std::string& hook) {
    if (log) log->push_back(Identifier() + " " + hook + " " + std::to_string(static_cast<int>(State())));
  }
  foundation::RoutineRunner* _runner = nullptr;
  std::unique_ptr<foundation::RoutineAction> _endProcess;
};

// Registers the test kind for the test's life.
struct TestKindRegistration {
  TestKindRegistration() { EventFactory::RegisterTypes<TestOrganizer, TestEvent>(); }
  ~TestKindRegistration() { EventFactory::ResetForTests(); }
};

}  // namespace fernwake::events::testing
