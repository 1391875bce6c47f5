#pragma once
// Wait objects a routine yields to wait for a time on one of the game clocks or for a moment of
// the trusted clock. Each captures its end when made and reads its clock at every check, so a
// scale change during the wait (a speed-up, the VIP perk, a live event) shortens or lengthens what
// is left at once. A group must outlive the waits made on it; a missing group is logged and the
// wait ends at its first check.

#include "foundation/time/time_group.h"
#include "foundation/time/timing.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"

namespace fernwake::foundation {

// Keeps waiting while the group's time is below `endTime`.
class WaitUntilTimeGroupSeconds : public host::WaitObject {
 public:
  WaitUntilTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double endTime);
  bool KeepWaiting() override;

 protected:
  // For the relative waits: the end is the group's time now plus `endTime`.
  WaitUntilTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double timeToWait, const char* waitName);
  const IBaseTimeGroup* _timeGroup;
  double _endTime;
};

// Keeps waiting while the group's time is below its time at construction plus `timeToWait`.
class WaitForTimeGroupSeconds : public WaitUntilTimeGroupSeconds {
 public:
  WaitForTimeGroupSeconds(const IBaseTimeGroup* timeGroup, double timeToWait);
};

class WaitForAnimationTimeSeconds final : public WaitForTimeGroupSeconds {
 public:
  WaitForAnimationTimeSeconds(const Timing& timing, double timeToWait);
};

class WaitForGameTimeSeconds final : public WaitForTimeGroupSeconds {
 public:
  WaitForGameTimeSeconds(const Timing& timing, double timeToWait);
};

class WaitForVIPGameTimeSeconds final : public WaitForTimeGroupSeconds {
 public:
  WaitForVIPGameTimeSeconds(const Timing& timing, double timeToWait);
};

// Keeps waiting while the trusted clock in seconds is below its value at construction plus
// `timeToWait`.
class WaitForUnscaledTimeSeconds final : public host::WaitObject {
 public:
  explicit WaitForUnscaledTimeSeconds(double timeToWait);
  bool KeepWaiting() override;

 private:
  double _endTime;
};

// Keeps waiting while `endDateTime` is after the trusted UTC now. A local time is logged and
// waited for as given.
class WaitUntilUTCDateTime final : public host::WaitObject {
 public:
  explicit WaitUntilUTCDateTime(DateTime endDateTime);
  bool KeepWaiting() override;

 private:
  DateTime _endDateTime;
};

// Keeps waiting while `endDateTime` is after the trusted local now. A UTC time is logged and
// waited for as given.
class WaitUntilLocalDateTime final : public host::WaitObject {
 public:
  explicit WaitUntilLocalDateTime(DateTime endDateTime);
  bool KeepWaiting() override;

 private:
  DateTime _endDateTime;
};

}  // namespace fernwake::foundation
