/*
 * Routes each DeltaTimeType to one of four owned time groups and derives frame deltas, scales and
 * saved state from them. The constructor builds the groups from a stored record, and Serialize
 * writes them back in the same shape. Lookups go through GetTimeGroup, so a value outside the
 * enumeration is logged there and reaches the callers as null.
 */
#include "foundation/time/timing.h"

#include <exception>
#include <string>

#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::foundation {
namespace {

// Hands out a reference, so the fallback record has to be static; a local one would be gone on
// return.
const TimeGroupRecord& Or(const std::optional<TimeGroupRecord>& record) {
  static const TimeGroupRecord empty;
  return record ? *record : empty;
}

}  // namespace

Timing::Timing(const TimingRecord& storage, EventQuerier* eventQuerier)
    : _unscaleTimeGroup(std::make_unique<TimeGroup>(Or(storage.UnscaledGroup))),
      _animationTimeGroup(std::make_unique<TimeGroup>(Or(storage.AnimationGroup))),
      _gameTimeGroup(std::make_unique<TimeGroup>(Or(storage.GameGroup), eventQuerier,
                                                 std::vector<std::optional<EventTimeGroupType>>{EventTimeGroupType::Expansion})),
      _vipGameTimeGroup(std::make_unique<TimeGroup>(
          Or(storage.GameVIPGroup), eventQuerier,
          std::vector<std::optional<EventTimeGroupType>>{EventTimeGroupType::Expansion})) {}

Timing::~Timing() { Release(); }

TimeSpan Timing::AnimationTimeSpan() const {
  try {
    return TimeSpan::FromSeconds(AnimationTime());
  } catch (const std::exception&) {
    // Reached when FromSeconds refuses the value. NaN < 0 is false, so NaN ends up as the maximum,
    // like a time that is too large.
    return AnimationTime() < 0 ? TimeSpan::MinValue() : TimeSpan::MaxValue();
  }
}

// A tick is 100 ns: 15,000,000 ticks give 1.5 seconds.
double Timing::UtcNow() { return static_cast<double>(TrustedClock::UtcNow().Ticks()) * 1e-7; }

TimeGroup* Timing::GetTimeGroup(DeltaTimeType type) const {
  switch (type) {
    case DeltaTimeType::Unscaled:
      return _unscaleTimeGroup.get();
    case DeltaTimeType::Animation:
      return _animationTimeGroup.get();
    case DeltaTimeType::Game:
      return _gameTimeGroup.get();
    case DeltaTimeType::VIPGame:
      return _vipGameTimeGroup.get();
  }
  host::EngineLog::Error("Cannot get time group for DeltaTimeType: " + std::to_string(static_cast<int>(type)));
  return nullptr;
}

double Timing::GetTimeScale(DeltaTimeType type) const {
  TimeGroup* group = GetTimeGroup(type);
  return group ? group->Scale() : 1.0;
}

void Timing::SetTimeScale(DeltaTimeType type, double scale) {
  if (type == DeltaTimeType::Unscaled) {
    host::EngineLog::Error("Cannot change the timescale of the Unscaled time group.");
    return;
  }
  if (TimeGroup* group = GetTimeGroup(type)) group->SetScale(scale);
}

float Timing::GetDeltaTime(DeltaTimeType type) const {
  // At scale 0.5 a 0.02 s frame counts as 0.01 s.
  return host::Host::Get().clocks().unscaledDeltaTime * static_cast<float>(GetTimeScale(type));
}

IBaseTimeGroup* Timing::GetEventTimeGroup(DeltaTimeType type, std::optional<EventTimeGroupType> eventType) const {
  TimeGroup* group = GetTimeGroup(type);
  // Without a group there is nothing to fall back on, so callers must expect null here.
  if (!group) return nullptr;
  if (IBaseTimeGroup* eventGroup = group->GetEventTimeGroup(eventType)) return eventGroup;
  return group;
}

TimingRecord Timing::Serialize() const {
  TimingRecord record;
  record.UnscaledGroup = _unscaleTimeGroup->Serialize();
  record.AnimationGroup = _animationTimeGroup->Serialize();
  record.GameGroup = _gameTimeGroup->Serialize();
  record.GameVIPGroup = _vipGameTimeGroup->Serialize();
  return record;
}

void Timing::Release() {
  // Only the two groups built with the event querier are released; the destructor takes this path
  // too.
  _gameTimeGroup->Release();
  _vipGameTimeGroup->Release();
}

}  // namespace fernwake::foundation
