#pragma once
// A timed process of the park that the player may finish early for gold: a stored start and end
// time on one of the game clocks, with flags for a paid speed-up and a cancel. The kind picks the
// clock: the Game clock, the VIP clock (faster while the VIP perk runs) or a time group the creator
// gives. A process is itself a routine wait: a routine yielding it resumes once it stops running.

#include <cstdint>
#include <string_view>

#include "app/currency/currency.h"
#include "app/records/gold_cost_buckets.h"
#include "app/services/game_state_ports.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

#include "foundation/time/timing.h"

namespace fernwake::app {

class UpspeedableProcessBase : public host::WaitObject, public persistence::IStorable {
 public:
  static constexpr std::string_view StartTimeKey = "StartTime";
  static constexpr std::string_view EndTimeKey = "EndTime";
  static constexpr std::string_view SpeeduppedKey = "Speedupped";
  static constexpr std::string_view CancelledKey = "Cancelled";
  static constexpr std::string_view SpeedupCurrenciesSpentReasonKey = "SpeedupCurrenciesSpentReason";

  ~UpspeedableProcessBase() override = default;
  UpspeedableProcessBase(const UpspeedableProcessBase&) = delete;
  UpspeedableProcessBase& operator=(const UpspeedableProcessBase&) = delete;

  double StartTime() const { return _startTime; }
  double EndTime() const { return _endTime; }
  bool Speedupped() const { return _speedupped; }
  bool Cancelled() const { return _cancelled; }
  foundation::CurrenciesSpentReason SpeedupReason() const { return _speedupReason; }

  // Seconds on the process's clock.
  virtual double Now() const = 0;
  // The time group of that clock, whose scale views show (none when it is not a group's).
  virtual const foundation::IBaseTimeGroup* TimeGroup() const { return nullptr; }
  double Duration() const { return _endTime - _startTime; }
  double TimeLeft() const { return _endTime - Now(); }
  // 0..1; 1 for a process without a positive duration.
  float CompletionPercentage() const;
  // The gold price of the time left (at least 1).
  Currency UpspeedCost() const;
  // Not cancelled, not sped up and time left.
  bool IsRunning() const;
  bool CanSpeedup() const { return IsRunning(); }

  // Spends the price through the game state; on success finishes the process.
  bool PaidSpeedup();
  void Speedup();
  void FreeSpeedup() { Speedup(); }
  void OverrideDuration(double seconds);
  // Moves the end half of the time left closer.
  void HalfEndTime();
  void Cancel();

  bool KeepWaiting() override { return IsRunning(); }
  persistence::StorageDictionary Serialize() const override;

  // The completion fraction before the speed-up.
  host::Event<float> UpspeededEvent;
  host::Event<> EndTimeChangedEvent;

 protected:
  // A new process of that many seconds, starting now. Call Start from the kind's constructor, once
  // its clock is set.
  UpspeedableProcessBase(IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                         foundation::CurrenciesSpentReason speedupReason);
  // A stored process.
  UpspeedableProcessBase(const persistence::StorageDictionary& storage, IUpspeedPayment& payment,
                         const GoldCostBuckets& buckets);
  void Start(double durationSeconds);

 private:
  void SetEndTime(double endTime);

  IUpspeedPayment& _payment;
  const GoldCostBuckets& _buckets;
  double _startTime = 0;
  double _endTime = 0;
  bool _speedupped = false;
  bool _cancelled = false;
  foundation::CurrenciesSpentReason _speedupReason = foundation::CurrenciesSpentReason::Unknown;
};

// On one of the game's own clocks.
template <double (foundation::Timing::*Clock)() const>
class TimingUpspeedableProcess : public UpspeedableProcessBase {
 public:
  TimingUpspeedableProcess(const foundation::Timing& timing, IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                           double durationSeconds, foundation::CurrenciesSpentReason speedupReason)
      : UpspeedableProcessBase(payment, buckets, speedupReason), _timing(timing) {
    Start(durationSeconds);
  }
  TimingUpspeedableProcess(const persistence::StorageDictionary& storage, const foundation::Timing& timing,
                           IUpspeedPayment& payment, const GoldCostBuckets& buckets)
      : UpspeedableProcessBase(storage, payment, buckets), _timing(timing) {}
  double Now() const override { return (_timing.*Clock)(); }
  const foundation::IBaseTimeGroup* TimeGroup() const override {
    return _timing.GetTimeGroup(Clock == &foundation::Timing::VIPGameTime ? foundation::DeltaTimeType::VIPGame
                                                                          : foundation::DeltaTimeType::Game);
  }

 private:
  const foundation::Timing& _timing;
};

// On the Game clock.
class NormalUpspeedableProcess final : public TimingUpspeedableProcess<&foundation::Timing::GameTime> {
 public:
  using TimingUpspeedableProcess::TimingUpspeedableProcess;
};

// On the VIP clock.
class VIPUpspeedableProcess final : public TimingUpspeedableProcess<&foundation::Timing::VIPGameTime> {
 public:
  using TimingUpspeedableProcess::TimingUpspeedableProcess;
};

// On a time group the creator gives, which must outlive the process. Without one (logged) it runs on
// the Game clock.
class CustomUpspeedableProcess final : public UpspeedableProcessBase {
 public:
  CustomUpspeedableProcess(const foundation::Timing& timing, IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                           double durationSeconds, foundation::CurrenciesSpentReason speedupReason,
                           const foundation::IBaseTimeGroup* timeGroup);
  CustomUpspeedableProcess(const persistence::StorageDictionary& storage, const foundation::Timing& timing,
                           IUpspeedPayment& payment, const GoldCostBuckets& buckets,
                           const foundation::IBaseTimeGroup* timeGroup);
  double Now() const override;
  const foundation::IBaseTimeGroup* TimeGroup() const override { return _timeGroup; }

 private:
  void CheckGroup() const;

  const foundation::Timing& _timing;
  const foundation::IBaseTimeGroup* _timeGroup;
};

}  // namespace fernwake::app
