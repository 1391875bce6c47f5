#pragma once
// The timer behind every profit-producing building: one stack per interval of a scaled clock until
// the maximum waits, all of them handed out at once on collection. It knows nothing of currencies;
// its owner turns stacks into money. It only compares the clock's seconds with its due time, so a
// scale change of the clock (a suspended building, a hungry habitat) takes effect by itself.
//
// Saved on its own node: "StartTime", "CurrentStacks", "MaxStacks", "SecondsPerInterval". The node
// comes from the save: a value of the wrong kind reads as its default, logged. Loading starts no
// wait; the owner's first UpdateStats earns what fell due while the game was closed and starts it.

#include <cstdint>
#include <optional>

#include "foundation/time/time_group.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
class RoutineRunner;
}

namespace fernwake::buildings {

// Limits how many stacks may be added (a building's limited power).
class IStackEffector {
 public:
  virtual ~IStackEffector() = default;
  // Whether the limit applies now.
  virtual bool CanEffectStacks() const = 0;
  virtual int32_t StacksRemaining() const = 0;
};

// Told of every addition, after the stacks were added.
class IStackListener {
 public:
  virtual ~IStackListener() = default;
  virtual void OnStacksAdded(int64_t amount) = 0;
};

class StackingProfitProcess final : public persistence::IStorable {
 public:
  static constexpr const char* StartTimeKey = "StartTime";
  static constexpr const char* CurrentStacksKey = "CurrentStacks";
  static constexpr const char* MaxStacksKey = "MaxStacks";
  static constexpr const char* SecondsPerIntervalKey = "SecondsPerInterval";

  // The runner, the clock and the optional effector and listener must outlive the process (or its
  // Release).
  StackingProfitProcess(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                        const foundation::IBaseTimeGroup& timeGroup, IStackEffector* stackEffector,
                        IStackListener* stackListener);
  // Stops the wait: it would run on a freed process otherwise.
  ~StackingProfitProcess() override;
  StackingProfitProcess(const StackingProfitProcess&) = delete;
  StackingProfitProcess& operator=(const StackingProfitProcess&) = delete;

  // The level's numbers: earns what fell due with the old ones, then waits with the new ones.
  void UpdateStats(int64_t maxStacks, double secondsPerInterval);
  // Takes all waiting stacks; true when there were any.
  bool TryCollectStacks(int64_t& collectedStackAmount);
  // One stack at once when not full (the effector still limits it).
  void ForceAddStack();
  // The running interval ends at the latest `seconds` from now; the ones after it keep the
  // interval. Only the start time moves, so a save taken meanwhile reads back the same way.
  void ShortenRunningInterval(double seconds);

  bool IsMaxed() const { return _currentStacks >= _maxStacks; }
  int64_t CurrentStacks() const { return _currentStacks; }
  int64_t MaxStacks() const { return _maxStacks; }
  double SecondsPerInterval() const { return _secondsPerInterval; }
  double StartTime() const { return _startTime; }
  bool IsWaiting() const { return _waitRoutine.has_value(); }
  // Clock time at which the next stack falls due.
  double ProfitAtTime() const { return _startTime + _secondsPerInterval; }
  double TimeLeft() const;
  double TimeLeftUntilFull() const;
  // How far the running interval has come, 0 to 1; 1 while no interval runs.
  float CompletionPercentage() const;

  // Stops the wait.
  void Release();
  persistence::StorageDictionary Serialize() const override;

  // Whenever CurrentStacks may have changed.
  host::Event<> CurrentProfitChangedEvent;

 private:
  double Now() const { return _timeGroup.GetTime(); }
  void EarnStacksSinceStartTime();
  void AddStacks(int64_t count);
  void TryStartProfitRoutine();
  void StopWait();
  class DueTimeWait;
  host::Routine WaitRoutine();

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  const foundation::IBaseTimeGroup& _timeGroup;
  IStackEffector* _stackEffector;
  IStackListener* _stackListener;
  int64_t _maxStacks = 0;
  double _secondsPerInterval = 0;
  double _startTime = 0;
  int64_t _currentStacks = 0;
  std::optional<host::Routine> _waitRoutine;
};

}  // namespace fernwake::buildings
