#include "buildings/modules/stacking_profit_process.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "app/device/record_reads.h"
#include "foundation/routines/routine_runner.h"

namespace fernwake::buildings {
namespace {

constexpr const char* kOwner = "StackingProfitProcess";

// Whole intervals in a quotient, never below 0. NaN, negative and infinite quotients, and those
// beyond the 64-bit range, would be undefined to convert: they are clamped first.
int64_t WholeIntervals(double quotient) {
  if (!(quotient > 0)) return 0;
  // The largest double below 2^63.
  constexpr double kLimit = 9223372036854774784.0;
  if (quotient >= kLimit) return static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(quotient);
}

}  // namespace

StackingProfitProcess::StackingProfitProcess(persistence::StorageDictionary storage,
                                             foundation::RoutineRunner& routineRunner,
                                             const foundation::IBaseTimeGroup& timeGroup,
                                             IStackEffector* stackEffector, IStackListener* stackListener)
    : _storage(std::move(storage)),
      _routineRunner(routineRunner),
      _timeGroup(timeGroup),
      _stackEffector(stackEffector),
      _stackListener(stackListener) {
  _maxStacks = app::records::Read<int64_t>(_storage, MaxStacksKey, 0, kOwner);
  _secondsPerInterval = app::records::Read<double>(_storage, SecondsPerIntervalKey, 0.0, kOwner);
  _startTime = app::records::Read<double>(_storage, StartTimeKey, Now(), kOwner);
  _currentStacks = app::records::Read<int64_t>(_storage, CurrentStacksKey, 0, kOwner);
}

StackingProfitProcess::~StackingProfitProcess() { StopWait(); }

void StackingProfitProcess::Release() { StopWait(); }

void StackingProfitProcess::StopWait() {
  if (!_waitRoutine) return;
  _routineRunner.StopRoutine(*_waitRoutine);
  _waitRoutine.reset();
}

double StackingProfitProcess::TimeLeft() const { return std::max(0.0, _startTime + _secondsPerInterval - Now()); }

double StackingProfitProcess::TimeLeftUntilFull() const {
  return TimeLeft() + _secondsPerInterval * static_cast<double>(_maxStacks - _currentStacks - 1);
}

float StackingProfitProcess::CompletionPercentage() const {
  // Without an interval nothing runs, and TimeLeft / 0 has no meaning.
  if (_startTime + _secondsPerInterval <= 0 || _secondsPerInterval <= 0) return 1.0f;
  return static_cast<float>(1.0 - std::clamp(TimeLeft() / _secondsPerInterval, 0.0, 1.0));
}

void StackingProfitProcess::EarnStacksSinceStartTime() {
  const double now = Now();
  if (!(_secondsPerInterval > 0)) {
    // No interval earns nothing; the next one starts from now.
    _startTime = now;
    return;
  }
  const int64_t due = WholeIntervals((now - _startTime) / _secondsPerInterval);
  AddStacks(due);
  // All due intervals are used up, also those the maximum kept out, so nothing is credited twice
  // and the part of the running interval carries over.
  _startTime = std::max(_startTime + _secondsPerInterval * static_cast<double>(due), now - _secondsPerInterval);
}

void StackingProfitProcess::AddStacks(int64_t count) {
  int64_t amount = std::min(count, _maxStacks - _currentStacks);
  if (_stackEffector && _stackEffector->CanEffectStacks())
    amount = std::min<int64_t>(amount, _stackEffector->StacksRemaining());
  if (amount < 1) return;
  _currentStacks += amount;
  if (_stackListener) _stackListener->OnStacksAdded(amount);
  CurrentProfitChangedEvent.Raise();
}

void StackingProfitProcess::TryStartProfitRoutine() {
  if (_currentStacks >= _maxStacks || !(_secondsPerInterval > 0) || _waitRoutine) return;
  _waitRoutine = WaitRoutine();
  _routineRunner.StartRoutine(*_waitRoutine);
}

// Waits for the process's due time as it is at each check. It changes only through UpdateStats,
// which earns first and would otherwise stop and restart the wait with the new due time: keeping
// the wait saves the scheduler a stop and a start per process on every level push.
class StackingProfitProcess::DueTimeWait final : public host::WaitObject {
 public:
  explicit DueTimeWait(const StackingProfitProcess& process) : _process(process) {}
  bool KeepWaiting() override { return _process.Now() < _process.ProfitAtTime(); }

 private:
  const StackingProfitProcess& _process;
};

host::Routine StackingProfitProcess::WaitRoutine() {
  co_yield std::make_shared<DueTimeWait>(*this);
  _waitRoutine.reset();
  EarnStacksSinceStartTime();
  TryStartProfitRoutine();
}

bool StackingProfitProcess::TryCollectStacks(int64_t& collectedStackAmount) {
  const int64_t collected = _currentStacks;
  _currentStacks = 0;
  CurrentProfitChangedEvent.Raise();
  // No interval runs while full: the next one starts at the collection.
  if (collected >= _maxStacks) _startTime = Now();
  TryStartProfitRoutine();
  collectedStackAmount = collected;
  return collected > 0;
}

void StackingProfitProcess::UpdateStats(int64_t maxStacks, double secondsPerInterval) {
  const bool wasFull = IsMaxed();
  // What fell due in this frame is earned with the old numbers first, also while a wait runs: the
  // wait would have credited it on its next check.
  EarnStacksSinceStartTime();
  _maxStacks = maxStacks;
  _secondsPerInterval = secondsPerInterval;
  if (wasFull) _startTime = Now();
  // A running wait goes on towards the new due time, unless nothing is to be earned now.
  if (_currentStacks >= _maxStacks || !(_secondsPerInterval > 0)) StopWait();
  TryStartProfitRoutine();
}

void StackingProfitProcess::ForceAddStack() {
  if (_currentStacks < _maxStacks) AddStacks(1);
}

void StackingProfitProcess::ShortenRunningInterval(double seconds) {
  if (!(_secondsPerInterval > 0) || !(seconds >= 0) || _currentStacks >= _maxStacks) return;
  const double now = Now();
  // The due time is start + interval: moving the start back brings it forward, never later.
  _startTime = std::min(_startTime, now + seconds - _secondsPerInterval);
  TryStartProfitRoutine();
}

persistence::StorageDictionary StackingProfitProcess::Serialize() const {
  persistence::StorageDictionary node = _storage;
  node.Set(StartTimeKey, _startTime);
  node.Set(CurrentStacksKey, _currentStacks);
  node.Set(MaxStacksKey, _maxStacks);
  node.Set(SecondsPerIntervalKey, _secondsPerInterval);
  return node;
}

}  // namespace fernwake::buildings
