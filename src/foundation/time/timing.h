#pragma once
// The game's four time groups, one per DeltaTimeType, stored with the running game. Views advance
// animations and timers with GetDeltaTime; models measure durations on the groups' times.

#include <memory>
#include <optional>

#include "foundation/time/time_group.h"
#include "foundation/values/date_time.h"

namespace fernwake::foundation {

enum class DeltaTimeType { Unscaled = 0, Animation = 1, Game = 2, VIPGame = 3 };

// The stored state of the four groups ("UnscaledGroup", "AnimationGroup", "GameGroup",
// "GameVIPGroup"); a missing group starts new.
struct TimingRecord {
  std::optional<TimeGroupRecord> UnscaledGroup;
  std::optional<TimeGroupRecord> AnimationGroup;
  std::optional<TimeGroupRecord> GameGroup;
  std::optional<TimeGroupRecord> GameVIPGroup;
};

class Timing {
 public:
  static constexpr const char* UnscaledGroupKey = "UnscaledGroup";
  static constexpr const char* AnimationGroupKey = "AnimationGroup";
  static constexpr const char* GameGroupKey = "GameGroup";
  static constexpr const char* GameVIPGroupKey = "GameVIPGroup";

  // Unscaled and Animation are plain groups; Game and VIPGame carry an Expansion event group
  // (when live events are available, that is when `eventQuerier` is given).
  Timing(const TimingRecord& storage, EventQuerier* eventQuerier);
  ~Timing();
  Timing(const Timing&) = delete;
  Timing& operator=(const Timing&) = delete;

  double UnscaledGameTime() const { return _unscaleTimeGroup->GetTime(); }
  double AnimationTime() const { return _animationTimeGroup->GetTime(); }
  double GameTime() const { return _gameTimeGroup->GetTime(); }
  double VIPGameTime() const { return _vipGameTimeGroup->GetTime(); }
  TimeSpan AnimationTimeSpan() const;

  // Seconds since 0001-01-01 on the trusted clock.
  static double UtcNow();

  // None (with the error logged) for a value outside the enumeration.
  TimeGroup* GetTimeGroup(DeltaTimeType type) const;
  // Of a missing group: the default scale 1 (the error is logged by GetTimeGroup).
  double GetTimeScale(DeltaTimeType type) const;
  // Refused for Unscaled (logged); otherwise SetScale on the group.
  void SetTimeScale(DeltaTimeType type, double scale);
  // The frame's unscaled delta times the group's scale, in single precision.
  float GetDeltaTime(DeltaTimeType type) const;
  // The group's event time group of that type, or the group itself when it has none.
  IBaseTimeGroup* GetEventTimeGroup(DeltaTimeType type, std::optional<EventTimeGroupType> eventType) const;

  TimingRecord Serialize() const;
  void Release();

 private:
  std::unique_ptr<TimeGroup> _unscaleTimeGroup;
  std::unique_ptr<TimeGroup> _animationTimeGroup;
  std::unique_ptr<TimeGroup> _gameTimeGroup;
  std::unique_ptr<TimeGroup> _vipGameTimeGroup;
};

}  // namespace fernwake::foundation
