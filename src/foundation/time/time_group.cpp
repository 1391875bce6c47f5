/*
 * Computes a scaled clock's time on each read from a base time, a start tick and a scale, so
 * nothing has to be updated as time passes. A scale change folds the time so far into the base and
 * counts on from now. TimeGroup builds its child clocks once, in its constructor, from live-event
 * queries, and passes later scale changes on to them. A child multiplies that scale by its event's
 * multiplier, which has gone through MultiplierToScale.
 */
#include "foundation/time/time_group.h"

#include <cmath>
#include <exception>
#include <string>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::foundation {
namespace time_detail {

int64_t TrustedTicks() { return TrustedClock::UtcNow().Ticks(); }

double MultiplierToScale(const std::function<decimal()>& read, EventTimeGroupType type) {
  try {
    double scale = read().ToDouble();
    // NaN fails the first comparison and infinity the second, so both end in the log line and the
    // fallback of 1.
    if (scale > 0 && std::isfinite(scale)) return scale;
    host::EngineLog::Error("[EventTimeGroup] Event multiplier " + std::to_string(scale) + " for group " +
                           std::to_string(static_cast<int>(type)) + " is not a speed; the group runs as without event.");
  } catch (const std::exception& e) {
    host::EngineLog::Error("[EventTimeGroup] Event multiplier for group " + std::to_string(static_cast<int>(type)) +
                           " could not be read (" + e.what() + "); the group runs as without event.");
  }
  return 1.0;
}

}  // namespace time_detail

namespace {

// Scales come from code and from save files: anything but a finite number of 0 or more is taken as
// 0 (negative scales are a normal request to stop; the others are logged).
double SanitizeScale(double scale) {
  // Negative infinity is caught here too, so it is logged, unlike an ordinary negative scale.
  if (std::isnan(scale) || std::isinf(scale)) {
    host::EngineLog::Error("[TimeGroup] Scale must be a finite number; got " + std::to_string(scale) + ". Using 0.");
    return 0.0;
  }
  return scale < 0 ? 0.0 : scale;
}

// Whole ticks, saturating instead of overflowing.
int64_t WholeTicks(double ticks) {
  ticks = std::trunc(ticks);
  if (std::isnan(ticks)) return 0;
  // The limit lies just below 2^63 (about 9.223e18), because casting a double outside the int64_t
  // range is undefined behaviour.
  if (ticks >= 9.2e18) return INT64_MAX;
  if (ticks <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(ticks);
}

}  // namespace

// ---- BaseTimeGroup ----

BaseTimeGroup::BaseTimeGroup(const TimeGroupRecord& storage)
    : _baseTime(storage.BaseTime.value_or(0)),
      _startTicks(storage.StartTicks ? *storage.StartTicks : time_detail::TrustedTicks()),
      _scale(storage.Scale ? SanitizeScale(*storage.Scale) : 1.0) {}

BaseTimeGroup::BaseTimeGroup(int64_t baseTime, int64_t startTicks, double scale)
    : _baseTime(baseTime), _startTicks(startTicks), _scale(SanitizeScale(scale)) {}

// A tick is 100 ns, so 10,000,000 ticks make one second.
double BaseTimeGroup::GetTime() const { return TimeInTicks() * 1e-7; }

double BaseTimeGroup::TimeInTicks() const {
  // The tick difference is taken exactly: present-day tick counts lie beyond double's integers,
  // so converting them first would cost up to 128 ticks. Only a stored start that is no real
  // date can overflow the difference; that one is computed in double.
  int64_t elapsedTicks = 0;
  const double elapsed = __builtin_sub_overflow(time_detail::TrustedTicks(), _startTicks, &elapsedTicks)
                             ? static_cast<double>(time_detail::TrustedTicks()) - static_cast<double>(_startTicks)
                             : static_cast<double>(elapsedTicks);
  // With scale 2, 30,000,000 ticks elapsed and a base of 50,000,000, the result is 110,000,000
  // ticks, or 11 seconds.
  return _scale * elapsed + static_cast<double>(_baseTime);
}

// The base must be taken first, while the old start and old scale still hold. From base 0 at scale
// 2, ten real seconds give a base of 20 seconds; a new scale of 0 then holds the clock there.
void BaseTimeGroup::SetScale(double scale) {
  // In ticks, not through seconds and back, which can lose the last tick.
  _baseTime = WholeTicks(TimeInTicks());
  _startTicks = time_detail::TrustedTicks();
  _scale = SanitizeScale(scale);
  // Raised last, so handlers that read the group see the new scale and the rebased time.
  ScaleChangedEvent.Raise();
}

// Writes the fields without rebasing, so the time between saving and loading counts at the stored
// scale once the record is restored.
TimeGroupRecord BaseTimeGroup::Serialize() const {
  TimeGroupRecord record;
  record.BaseTime = _baseTime;
  record.StartTicks = _startTicks;
  record.Scale = _scale;
  return record;
}

// ---- multipliers ----

decimal FoodMultiplier(const IEventQuery<MunchingMadnessEvent>& query, MunchingMadnessEvent::FoodType foodType) {
  const MunchingMadnessEvent* active = query.ActiveEvent();
  if (!active) return decimal(1);
  return active->Specs().GetMultiplier(foodType);
}

decimal ExpansionMultiplier(const IEventQuery<EmergencyExpansionsEvent>& query) {
  const EmergencyExpansionsEvent* active = query.ActiveEvent();
  if (!active) return decimal(1);
  decimal timer = active->Specs().GetMultiplier(EmergencyExpansionsEvent::DiscountType::TimerDuration);
  // A zero timer multiplier has no speed; it counts as no event (logged by the caller's check).
  if (timer == decimal(0)) return decimal(0);
  // The inverse turns a shorter duration into a faster clock: a timer multiplier of 0.5 gives 2,
  // and a timer on that clock ends in half the real time.
  return decimal(1) / timer;
}

// ---- TimeGroup ----

TimeGroup::TimeGroup(const TimeGroupRecord& storage) : BaseTimeGroup(storage) {}

TimeGroup::TimeGroup(const TimeGroupRecord& storage, EventQuerier* eventQuerier,
                     const std::vector<std::optional<EventTimeGroupType>>& eventTimeGroupTypes)
    : BaseTimeGroup(storage) {
  const std::vector<TimeGroupRecord> stored = storage.EventTimeGroups.value_or(std::vector<TimeGroupRecord>{});
  if (!eventQuerier) {
    if (!eventTimeGroupTypes.empty()) _unusedEventRecords = stored;
    return;
  }
  const TimeGroupRecord* own = nullptr;
  for (const TimeGroupRecord& r : stored) {
    if (r.EventTimeGroupType && *r.EventTimeGroupType != static_cast<int32_t>(EventTimeGroupType::None)) {
      own = &r;
      break;
    }
  }
  for (const std::optional<EventTimeGroupType>& type : eventTimeGroupTypes) {
    if (!type) continue;
    auto make = [&]<class T>(std::shared_ptr<IEventQuery<T>> query, typename EventTimeGroup<T>::Multiplier m) {
      std::unique_ptr<EventTimeGroup<T>> group;
      if (own)
        group = std::make_unique<EventTimeGroup<T>>(*own, *type, std::move(query), std::move(m));
      else
        group = std::make_unique<EventTimeGroup<T>>(BaseTime(), StartTicks(), Scale(), *type, std::move(query),
                                                    std::move(m));
      // IEventTimeGroup has no Serialize, so the typed pointer is kept for the callback. It stays
      // valid when the vector grows, since moving a Child moves only the owning pointer, not the
      // group.
      EventTimeGroup<T>* raw = group.get();
      _eventTimeGroups.push_back(Child{std::move(group), [raw] { return raw->Serialize(); }});
    };
    using Food = MunchingMadnessEvent::FoodType;
    auto food = [&](Food foodType) {
      // The food type is captured by value because the child keeps this function and calls it on
      // later event changes.
      make(eventQuerier->GetMunchingMadnessEventByFoodType(foodType),
           [foodType](const IEventQuery<MunchingMadnessEvent>& q) { return FoodMultiplier(q, foodType); });
    };
    switch (*type) {
      case EventTimeGroupType::FoodStorageVegetablesProfit:
        food(Food::FoodVegetables);
        break;
      case EventTimeGroupType::FoodStorageMeatProfit:
        food(Food::FoodMeat);
        break;
      case EventTimeGroupType::FoodStorageFishProfit:
        food(Food::FoodFish);
        break;
      case EventTimeGroupType::Expansion:
        make(eventQuerier->GetEmergencyExpansionsEventByDiscountType(EmergencyExpansionsEvent::DiscountType::TimerDuration),
             [](const IEventQuery<EmergencyExpansionsEvent>& q) { return ExpansionMultiplier(q); });
        break;
      // Other types get no child, so GetEventTimeGroup returns null for them.
      default:
        break;
    }
  }
  // Children come out of their constructors with a parent scale of 1. With a parent at 2 and an
  // event multiplier of 3, a child runs at 3 until this call and at 6 after it.
  for (Child& child : _eventTimeGroups) child.group->SetScale(Scale());
}

TimeGroup::~TimeGroup() { Release(); }

void TimeGroup::SetScale(double scale) {
  BaseTimeGroup::SetScale(scale);
  // Passes on Scale(), not the argument, so children get the corrected value: -1 reaches them as
  // 0. The base call has already raised the parent's event, so its handlers still see the children
  // at their old scale.
  for (Child& child : _eventTimeGroups) child.group->SetScale(Scale());
}

// The result is owned by this group and must not be used after the group is destroyed.
IBaseTimeGroup* TimeGroup::GetEventTimeGroup(std::optional<EventTimeGroupType> type) const {
  if (!type) return nullptr;
  for (const Child& child : _eventTimeGroups)
    if (child.group->GetEventTimeGroupType() == *type) return child.group.get();
  return nullptr;
}

// Ends the children's event subscriptions; they keep running at their last event scale. A repeated
// call does nothing, as each child clears its subscribed flag.
void TimeGroup::Release() {
  for (Child& child : _eventTimeGroups) child.group->Release();
}

TimeGroupRecord TimeGroup::Serialize() const {
  TimeGroupRecord record = BaseTimeGroup::Serialize();
  // Hands the stored children back unchanged, so saving without a querier does not lose them.
  if (_unusedEventRecords) {
    record.EventTimeGroups = *_unusedEventRecords;
    return record;
  }
  std::vector<TimeGroupRecord> children;
  for (const Child& child : _eventTimeGroups) children.push_back(child.serialize());
  record.EventTimeGroups = std::move(children);
  return record;
}

}  // namespace fernwake::foundation
