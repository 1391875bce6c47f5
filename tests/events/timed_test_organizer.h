#pragma once
// A small kind on the time-based and requestable-asset layers, for the tests and the fuzzer: the
// test event's specs with the dates, gates and content keys of a scheduled event; a start
// notification the test sets; and a count of start-button presses.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "events/organizers/requestable_asset_event_organizer.h"
#include "test_event.h"

namespace fernwake::events::testing {

using TimedTestSpecs = RequestableAssetEventOrganizerSpecs<TestSpecs>;

class TimedTestOrganizer final : public RequestableAssetEventOrganizer<TimedTestSpecs> {
 public:
  // The test event's type, so the director restores the events it starts.
  static constexpr foundation::EventType Type = TestEvent::Type;

  TimedTestOrganizer(TimedTestSpecs specs, const Dependencies& dependencies)
      : RequestableAssetEventOrganizer(std::move(specs), dependencies) {}
  explicit TimedTestOrganizer(persistence::StorageDictionary storage)
      : RequestableAssetEventOrganizer(std::move(storage)) {}

  foundation::EventType EventType() const override { return Type; }

  using EventOrganizerBase::TryPreStartConditions;
  using EventOrganizerBase::TryStartConditions;
  using RequestableAssetEventOrganizer::CanUpdateSpecs;
  using RequestableAssetEventOrganizer::GetEventPopupRequest;
  using RequestableAssetEventOrganizer::GetEventPreStartPopupRequest;

  std::optional<std::pair<EventNotificationText, island::NotificationId>> notification;
  int startButtonClicks = 0;

 protected:
  std::optional<std::pair<EventNotificationText, island::NotificationId>> EventStartNotification() const override {
    return notification;
  }
  void OnStartButtonClicked() override { ++startButtonClicks; }
};

}  // namespace fernwake::events::testing
