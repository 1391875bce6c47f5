#pragma once
// Time groups: scaled clocks derived from the trusted clock. A group's time is the trusted time
// elapsed since its current scale took effect, times that scale, plus the time it had then; so a
// scale change speeds up or pauses everything timed on the group without touching stored end
// times, and the group's time stays continuous across the change.
//
// A group may carry event time groups: child clocks running at the parent's scale times a
// multiplier taken from a running live event.
//
// Stored form: a group is kept as a TimeGroupRecord (the keys "BaseTime", "StartTicks", "Scale",
// and for event groups "EventTimeGroupType" and "EventScale"; a group's children under
// "EventTimeGroups"). The save tree's codec lives with the persistence layer.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/text/enum_types.h"
#include "foundation/time/event_query.h"
#include "host/core/delegate.h"
#include "host/core/event.h"

namespace fernwake::foundation {

// The stored state of a group; a missing value takes the group's default.
struct TimeGroupRecord {
  std::optional<int64_t> BaseTime;
  std::optional<int64_t> StartTicks;
  std::optional<double> Scale;
  std::optional<int32_t> EventTimeGroupType;
  std::optional<double> EventScale;
  std::optional<std::vector<TimeGroupRecord>> EventTimeGroups;
};

namespace TimeGroupDelegates {
using ScaleChangedEventHandler = host::Delegate<void()>;
}

class IBaseTimeGroup {
 public:
  virtual ~IBaseTimeGroup() = default;
  virtual double Scale() const = 0;
  virtual void SubscribeScaleChanged(TimeGroupDelegates::ScaleChangedEventHandler handler) = 0;
  virtual void UnsubscribeScaleChanged(const TimeGroupDelegates::ScaleChangedEventHandler& handler) = 0;
  // Seconds of the group's own time.
  virtual double GetTime() const = 0;
  virtual void SetScale(double scale) = 0;
};

class IEventTimeGroup : public virtual IBaseTimeGroup {
 public:
  virtual foundation::EventTimeGroupType GetEventTimeGroupType() const = 0;
  virtual void Release() = 0;
};

class BaseTimeGroup : public virtual IBaseTimeGroup {
 public:
  // From a stored record: a group from an empty record starts at time 0 now.
  explicit BaseTimeGroup(const TimeGroupRecord& storage);
  BaseTimeGroup(int64_t baseTime, int64_t startTicks, double scale);
  ~BaseTimeGroup() override = default;
  BaseTimeGroup(const BaseTimeGroup&) = delete;
  BaseTimeGroup& operator=(const BaseTimeGroup&) = delete;

  double Scale() const override { return _scale; }
  int64_t BaseTime() const { return _baseTime; }
  int64_t StartTicks() const { return _startTicks; }
  void SubscribeScaleChanged(TimeGroupDelegates::ScaleChangedEventHandler handler) override {
    ScaleChangedEvent.Subscribe(std::move(handler));
  }
  void UnsubscribeScaleChanged(const TimeGroupDelegates::ScaleChangedEventHandler& handler) override {
    ScaleChangedEvent.Unsubscribe(handler);
  }
  double GetTime() const override;
  // Rebases to now, then takes the scale (negative becomes 0), then raises ScaleChangedEvent.
  void SetScale(double scale) override;
  TimeGroupRecord Serialize() const;

  host::Event<> ScaleChangedEvent;

 private:
  // The group's time in (fractional) ticks.
  double TimeInTicks() const;

  int64_t _baseTime = 0;
  int64_t _startTicks = 0;
  double _scale = 1.0;
};

// A child clock whose scale is the parent's scale times a live event's multiplier.
template <class T>
class EventTimeGroup final : public BaseTimeGroup, public IEventTimeGroup {
 public:
  using Multiplier = std::function<decimal(const IEventQuery<T>& query)>;

  // Restored from its stored record.
  EventTimeGroup(const TimeGroupRecord& storage, foundation::EventTimeGroupType type,
                 std::shared_ptr<IEventQuery<T>> eventQuery, Multiplier getEventMultiplier);
  // New, in step with its parent.
  EventTimeGroup(int64_t baseTime, int64_t startTicks, double scale, foundation::EventTimeGroupType type,
                 std::shared_ptr<IEventQuery<T>> eventQuery, Multiplier getEventMultiplier);
  ~EventTimeGroup() override { Release(); }

  double Scale() const override { return BaseTimeGroup::Scale(); }
  void SubscribeScaleChanged(TimeGroupDelegates::ScaleChangedEventHandler handler) override {
    BaseTimeGroup::SubscribeScaleChanged(std::move(handler));
  }
  void UnsubscribeScaleChanged(const TimeGroupDelegates::ScaleChangedEventHandler& handler) override {
    BaseTimeGroup::UnsubscribeScaleChanged(handler);
  }
  double GetTime() const override { return BaseTimeGroup::GetTime(); }
  // The parent's scale: the group runs at EventScale × scale.
  void SetScale(double scale) override;
  foundation::EventTimeGroupType GetEventTimeGroupType() const override { return _eventTimeGroupType; }
  void Release() override;
  double EventScale() const { return _eventScale; }
  TimeGroupRecord Serialize() const;

 private:
  void Subscribe();
  void OnActiveEventChanged(const EventBase* oldEvent);
  void ApplyMultiplier();

  foundation::EventTimeGroupType _eventTimeGroupType;
  std::shared_ptr<IEventQuery<T>> _eventQuery;
  Multiplier _getEventMultiplier;
  double _baseScale = 1.0;
  double _eventScale = 1.0;
  bool _subscribed = false;
};

class TimeGroup final : public BaseTimeGroup {
 public:
  // A group without event time groups.
  explicit TimeGroup(const TimeGroupRecord& storage);
  // A group with one event time group per listed type. Without a querier (live events not
  // available) no event groups are made, and the stored ones are kept as they are.
  TimeGroup(const TimeGroupRecord& storage, EventQuerier* eventQuerier,
            const std::vector<std::optional<EventTimeGroupType>>& eventTimeGroupTypes);
  ~TimeGroup() override;

  // The base rebase and scale change, then the new scale handed to every event time group.
  void SetScale(double scale) override;
  // The first event time group of that type; none when the type is absent or no group matches.
  IBaseTimeGroup* GetEventTimeGroup(std::optional<EventTimeGroupType> type) const;
  void Release();
  TimeGroupRecord Serialize() const;

 private:
  struct Child {
    std::unique_ptr<IEventTimeGroup> group;
    std::function<TimeGroupRecord()> serialize;
  };
  std::vector<Child> _eventTimeGroups;
  // Stored children kept unread because no querier was given.
  std::optional<std::vector<TimeGroupRecord>> _unusedEventRecords;
};

// The multipliers of the two kinds of event groups.
decimal FoodMultiplier(const IEventQuery<MunchingMadnessEvent>& query, MunchingMadnessEvent::FoodType foodType);
decimal ExpansionMultiplier(const IEventQuery<EmergencyExpansionsEvent>& query);

namespace time_detail {
int64_t TrustedTicks();
// A multiplier as a scale: a zero, negative or unreadable one is logged and counts as no event.
double MultiplierToScale(const std::function<decimal()>& read, EventTimeGroupType type);
}  // namespace time_detail

// ---- EventTimeGroup ----

template <class T>
EventTimeGroup<T>::EventTimeGroup(const TimeGroupRecord& storage, foundation::EventTimeGroupType type,
                                  std::shared_ptr<IEventQuery<T>> eventQuery, Multiplier getEventMultiplier)
    : BaseTimeGroup(storage),
      _eventTimeGroupType(type),
      _eventQuery(std::move(eventQuery)),
      _getEventMultiplier(std::move(getEventMultiplier)) {
  Subscribe();
  _eventScale = storage.EventScale.value_or(1.0);
  if (!(_eventScale > 0) || !std::isfinite(_eventScale)) _eventScale = 1.0;
  // The stored event scale holds only while an event runs: one that ended while the game was
  // closed must not keep its speed.
  if (!_eventQuery || _eventQuery->ActiveEvent() == nullptr) _eventScale = 1.0;
  SetScale(1.0);
}

template <class T>
EventTimeGroup<T>::EventTimeGroup(int64_t baseTime, int64_t startTicks, double scale,
                                  foundation::EventTimeGroupType type, std::shared_ptr<IEventQuery<T>> eventQuery,
                                  Multiplier getEventMultiplier)
    : BaseTimeGroup(baseTime, startTicks, scale),
      _eventTimeGroupType(type),
      _eventQuery(std::move(eventQuery)),
      _getEventMultiplier(std::move(getEventMultiplier)) {
  Subscribe();
  ApplyMultiplier();
}

template <class T>
void EventTimeGroup<T>::SetScale(double scale) {
  _baseScale = scale;
  BaseTimeGroup::SetScale(_eventScale * scale);
}

template <class T>
void EventTimeGroup<T>::Release() {
  if (!_subscribed || !_eventQuery) return;
  _subscribed = false;
  _eventQuery->UnsubscribeActiveEventChanged(
      EventQueryDelegates::ActiveEventChangedEventHandler(this, &EventTimeGroup::OnActiveEventChanged));
}

template <class T>
TimeGroupRecord EventTimeGroup<T>::Serialize() const {
  TimeGroupRecord record = BaseTimeGroup::Serialize();
  record.EventTimeGroupType = static_cast<int32_t>(_eventTimeGroupType);
  record.EventScale = _eventScale;
  return record;
}

template <class T>
void EventTimeGroup<T>::Subscribe() {
  if (!_eventQuery) return;
  _eventQuery->SubscribeActiveEventChanged(
      EventQueryDelegates::ActiveEventChangedEventHandler(this, &EventTimeGroup::OnActiveEventChanged));
  _subscribed = true;
}

template <class T>
void EventTimeGroup<T>::OnActiveEventChanged(const EventBase*) {
  ApplyMultiplier();
}

template <class T>
void EventTimeGroup<T>::ApplyMultiplier() {
  if (_eventQuery && _getEventMultiplier) {
    const IEventQuery<T>& query = *_eventQuery;
    _eventScale = time_detail::MultiplierToScale([&] { return _getEventMultiplier(query); }, _eventTimeGroupType);
  } else {
    _eventScale = 1.0;
  }
  SetScale(_baseScale);
}

}  // namespace fernwake::foundation
