/*
 * Keeps a timed process as a start and an end reading of one clock, so progress, time left and
 * price are worked out on demand and nothing ticks. A new process gets its times from Start, a
 * stored one from its dictionary. Later changes to the end go through SetEndTime, which tells
 * listeners, while the sped-up and cancelled flags stop the process whatever time is left.
 */
#include "app/processes/upspeedable_process.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "foundation/time/time_group.h"
#include "foundation/time/timing.h"
#include "host/core/log.h"

namespace fernwake::app {

using foundation::CurrenciesSpentReason;
using persistence::StorageDictionary;

namespace {
constexpr std::string_view kOwner = "UpspeedableProcess";
}

// Leaves both times at 0: Now is pure virtual here, so the derived constructor has to call Start.
UpspeedableProcessBase::UpspeedableProcessBase(IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                                               CurrenciesSpentReason speedupReason)
    : _payment(payment), _buckets(buckets), _speedupReason(speedupReason) {}

// Start must not follow this constructor, as it would overwrite the restored times.
UpspeedableProcessBase::UpspeedableProcessBase(const StorageDictionary& storage, IUpspeedPayment& payment,
                                               const GoldCostBuckets& buckets)
    : _payment(payment), _buckets(buckets) {
  using records::Read;
  _startTime = Read<double>(storage, StartTimeKey, 0.0, kOwner);
  _endTime = Read<double>(storage, EndTimeKey, 0.0, kOwner);
  _speedupped = Read<bool>(storage, SpeeduppedKey, false, kOwner);
  _cancelled = Read<bool>(storage, CancelledKey, false, kOwner);
  _speedupReason = static_cast<CurrenciesSpentReason>(Read<int32_t>(storage, SpeedupCurrenciesSpentReasonKey, 0, kOwner));
}

void UpspeedableProcessBase::Start(double durationSeconds) {
  _startTime = Now();
  _endTime = _startTime + durationSeconds;
}

float UpspeedableProcessBase::CompletionPercentage() const {
  const double duration = Duration();
  // Written as a negation so that a NaN duration also counts as complete and never reaches the
  // division.
  if (!(duration > 0)) return 1.0f;
  const double left = TimeLeft();
  if (left < 0) return 1.0f;
  return static_cast<float>(1.0 - std::clamp(left / duration, 0.0, 1.0));
}

Currency UpspeedableProcessBase::UpspeedCost() const {
  return Currency::GoldCurrency(_buckets.GetGoldCostForSeconds(TimeLeft(), foundation::MultiplierType::UpspeedGoldCost));
}

bool UpspeedableProcessBase::IsRunning() const { return !_cancelled && !_speedupped && TimeLeft() > 0; }

bool UpspeedableProcessBase::PaidSpeedup() {
  // A refused payment returns before any state changes, so the process keeps running.
  if (!_payment.SpendUpspeedCurrency(UpspeedCost(), _speedupReason)) return false;
  Speedup();
  return true;
}

void UpspeedableProcessBase::Speedup() {
  // Taken before the end time moves; afterwards no time is left and listeners would always get 1.
  const float completion = CompletionPercentage();
  _cancelled = false;
  _speedupped = true;
  SetEndTime(Now());
  UpspeededEvent.Raise(completion);
}

void UpspeedableProcessBase::OverrideDuration(double seconds) {
  // The start is set first, so listeners of the end-time event see the new duration.
  _startTime = Now();
  SetEndTime(_startTime + seconds);
}

// With the end at 100 and the clock at 40, 60 are left and the end becomes 70. The floor of 0
// keeps an overdue process from having its end pushed later.
void UpspeedableProcessBase::HalfEndTime() { SetEndTime(_endTime - std::max(0.0, TimeLeft() * 0.5)); }

// Leaves the end time alone and raises no event; waiting routines notice through IsRunning.
void UpspeedableProcessBase::Cancel() {
  _cancelled = true;
  _speedupped = false;
}

void UpspeedableProcessBase::SetEndTime(double endTime) {
  if (endTime == _endTime) return;
  _endTime = endTime;
  EndTimeChangedEvent.Raise();
}

StorageDictionary UpspeedableProcessBase::Serialize() const {
  StorageDictionary node;
  node.Set(StartTimeKey, _startTime);
  node.Set(EndTimeKey, _endTime);
  node.Set(SpeeduppedKey, _speedupped);
  node.Set(CancelledKey, _cancelled);
  node.Set(SpeedupCurrenciesSpentReasonKey, static_cast<int32_t>(_speedupReason));
  return node;
}

// ---- the kinds

CustomUpspeedableProcess::CustomUpspeedableProcess(const foundation::Timing& timing, IUpspeedPayment& payment,
                                                   const GoldCostBuckets& buckets, double durationSeconds,
                                                   CurrenciesSpentReason speedupReason,
                                                   const foundation::IBaseTimeGroup* timeGroup)
    : UpspeedableProcessBase(payment, buckets, speedupReason), _timing(timing), _timeGroup(timeGroup) {
  CheckGroup();
  // Runs after the initializer list because Start calls Now, which reads the group and timing
  // members.
  Start(durationSeconds);
}
CustomUpspeedableProcess::CustomUpspeedableProcess(const StorageDictionary& storage, const foundation::Timing& timing,
                                                   IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                                                   const foundation::IBaseTimeGroup* timeGroup)
    : UpspeedableProcessBase(storage, payment, buckets), _timing(timing), _timeGroup(timeGroup) {
  CheckGroup();
}
void CustomUpspeedableProcess::CheckGroup() const {
  if (!_timeGroup) host::EngineLog::Error("[CustomUpspeedableProcess]: no time group was given; the Game clock is used.");
}
double CustomUpspeedableProcess::Now() const { return _timeGroup ? _timeGroup->GetTime() : _timing.GameTime(); }

}  // namespace fernwake::app
