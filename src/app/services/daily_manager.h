#pragma once
// The base of managers whose day ends at UTC midnight of the trusted clock (the daily bonus, the
// quests). The end of the current day is kept in the manager's save node as "endTimeStampTicks".

#include <optional>

#include "foundation/routines/routine_runner.h"
#include "foundation/values/date_time.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class DailyManager {
 public:
  static constexpr const char* EndTimeStampTicksKey = "endTimeStampTicks";

  virtual ~DailyManager();
  DailyManager(const DailyManager&) = delete;
  DailyManager& operator=(const DailyManager&) = delete;

  // No end set, or the end has passed.
  bool HasDayLapsed() const;
  // End − now; zero without an end, negative once the end has passed.
  foundation::TimeSpan TimeLeft() const;
  const std::optional<foundation::DateTime>& EndTimestampUTC() const { return _endTimestampUTC; }
  // When the day has lapsed: the next end is the coming UTC midnight, then OnDayLapsed with the time
  // since the old end (zero without one).
  void TryLapseDay();
  // Lapses every day as its end passes, from the first end set on.
  void StartLapseDayRoutine();

  virtual persistence::StorageDictionary Serialize();

 protected:
  // A stored end that is not a long of valid ticks reads as no end, with a logged error.
  DailyManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner);
  virtual void OnDayLapsed(foundation::TimeSpan timeSinceLapse) = 0;
  // Ends the lapse routine (the destructor does too); a second call does nothing.
  void StopLapseDayRoutine();

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;

 private:
  host::Routine LapseDayRoutine();

  std::optional<foundation::DateTime> _endTimestampUTC;
  std::optional<host::Routine> _lapseRoutine;
};

}  // namespace fernwake::app
