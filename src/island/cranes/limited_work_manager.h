#pragma once
// A pool of workers (cranes, the helicopter) and the jobs that hold some of them until a finish
// time. A job whose finish time has passed frees its workers at once, though it stays in the pool
// (and in the save) until its owner ends it.
//
// Each job's finish time is read on the clock it was taken from: the VIPGame clock for
// constructions and upgrades, the Expansion clock for land expansions, whose timers run there, the
// Game clock for the helicopter's deliveries. The
// clocks drift apart once a scale changes, so comparing an expansion's end with the VIPGame clock
// would free its crane too early or too late. A job off the VIPGame clock stores its clock with it;
// a job without one (every save written before) is on the VIPGame clock.
//
// Saved form on the pool's node: "WorkerCount", and "Jobs", a map from identifier to job node
// ("UniqueIdentifier", "FinishTime", "WorkerCount", and "FinishTimeClock" when not VIPGame). The
// node comes from the save: a value of the wrong kind reads as its default, logged, and a job
// without an identifier is dropped, logged.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"
#include "foundation/time/timing.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

// The clock a job's finish time is measured on. Stored as its number.
enum class JobClock : int32_t { VIPGame = 0, Expansion = 1, Game = 2 };

class LimitedWorkManager {
 public:
  static constexpr const char* JobsKey = "Jobs";
  static constexpr const char* WorkerCountKey = "WorkerCount";

  class JobInfo {
   public:
    static constexpr const char* UniqueIdentifierKey = "UniqueIdentifier";
    static constexpr const char* FinishTimeKey = "FinishTime";
    static constexpr const char* WorkerCountKey = "WorkerCount";
    static constexpr const char* FinishTimeClockKey = "FinishTimeClock";

    JobInfo(const foundation::Timing& timing, std::string uniqueIdentifier, double finishTime, int32_t workerCount,
            JobClock clock);
    // From a saved job node (see the pool's saved form).
    JobInfo(const foundation::Timing& timing, const persistence::StorageDictionary& storage);

    const std::string& UniqueIdentifier() const { return _uniqueIdentifier; }
    double FinishTime() const { return _finishTime; }
    int32_t WorkerCount() const { return _workerCount; }
    JobClock Clock() const { return _clock; }
    // The finish time is not after its clock's current seconds.
    bool IsFinished() const;
    // "(finish time, worker count)".
    std::string ToString() const;
    persistence::StorageDictionary Serialize() const;

   private:
    const foundation::Timing* _timing;
    std::string _uniqueIdentifier;
    double _finishTime = 0;
    int32_t _workerCount = 0;
    JobClock _clock = JobClock::VIPGame;
  };

  // Reads "Jobs" and "WorkerCount" (the default when none is stored). The timing must outlive the
  // pool.
  LimitedWorkManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                     int32_t defaultWorkerCount);
  virtual ~LimitedWorkManager() = default;
  LimitedWorkManager(const LimitedWorkManager&) = delete;
  LimitedWorkManager& operator=(const LimitedWorkManager&) = delete;

  int32_t TotalWorkerCount() const { return _totalWorkerCount; }
  // The workers of the jobs not yet finished.
  int32_t OccupiedWorkerCount() const;
  // May fall below zero when hired work holds more workers than the pool has: callers treat any
  // value below what they need, zero and less included, as not enough free.
  int32_t AvailableWorkerCount() const;
  const OrderedMap<std::string, JobInfo>& Jobs() const { return _jobs; }

  // Books the workers under the identifier until the finish time on that clock; a job already
  // there is replaced, with an error logged.
  void StartTracking(const std::string& uniqueIdentifier, double finishTime, int32_t workerCount,
                     JobClock clock = JobClock::VIPGame);
  // Ends the identifier's job; nothing is raised when it has none.
  void FinishTracking(const std::string& uniqueIdentifier);
  // Raises the total (capped at the largest int), then both events.
  virtual void AddWorkers(int32_t count);
  // Writes "Jobs" and "WorkerCount" into the pool's node and answers it.
  virtual persistence::StorageDictionary Serialize();

  // (used workers, total workers) whenever the jobs or the total change.
  host::Event<int32_t, int32_t> JobCountChangedEvent;
  // The workers added.
  host::Event<int32_t> WorkerCountChangedEvent;
  // Expires with the pool: views that follow its events may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 protected:
  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;

 private:
  void RaiseJobCountChanged();

  OrderedMap<std::string, JobInfo> _jobs;
  int32_t _totalWorkerCount = 0;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
