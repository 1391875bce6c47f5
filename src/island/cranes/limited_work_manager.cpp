/*
 * Keeps the jobs that hold workers and works out, on demand, how many workers are free. Nothing is
 * counted down when a job ends: every query compares each job's finish time with the present time
 * of that job's own clock. Booking, ending a job and adding workers change the stored state and
 * then raise the events, while a finish time that merely passes raises nothing. Sums are made in
 * 64 bits and clamped, because counts read from a save can be any 32-bit number.
 */
#include "island/cranes/limited_work_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "app/device/record_reads.h"
#include "host/core/log.h"

namespace fernwake::island {

namespace {

constexpr const char* Owner = "LimitedWorkManager";

// Gives the shortest digits that read back as the same double, so 12.5 becomes "12.5" and not
// "12.500000". The longest such text for a double is 24 characters, which fits the buffer.
std::string ShortestText(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// A missing or unknown number falls back to VIPGame; only the unknown one is logged here.
// Comparing with the known numbers keeps an invalid value out of the enum.
JobClock ReadClock(const persistence::StorageDictionary& storage) {
  const int32_t stored = app::records::Read<int32_t>(storage, LimitedWorkManager::JobInfo::FinishTimeClockKey,
                                                     static_cast<int32_t>(JobClock::VIPGame), Owner);
  if (stored == static_cast<int32_t>(JobClock::Expansion)) return JobClock::Expansion;
  if (stored == static_cast<int32_t>(JobClock::Game)) return JobClock::Game;
  if (stored != static_cast<int32_t>(JobClock::VIPGame)) {
    app::records::LogBadValue(Owner, "The job clock " + std::to_string(stored) + " is unknown.");
  }
  return JobClock::VIPGame;
}

// Finish times are comparable only with seconds from the same clock, so both sides of a comparison
// must use the same JobClock.
double ClockSeconds(const foundation::Timing& timing, JobClock clock) {
  if (clock == JobClock::Expansion) {
    // Without the live events the Expansion clock is the Game clock itself.
    if (const foundation::IBaseTimeGroup* group = timing.GetEventTimeGroup(
            foundation::DeltaTimeType::Game, foundation::EventTimeGroupType::Expansion)) {
      return group->GetTime();
    }
    return timing.GameTime();
  }
  if (clock == JobClock::Game) return timing.GameTime();
  return timing.VIPGameTime();
}

}  // namespace

LimitedWorkManager::JobInfo::JobInfo(const foundation::Timing& timing, std::string uniqueIdentifier, double finishTime,
                                     int32_t workerCount, JobClock clock)
    : _timing(&timing),
      _uniqueIdentifier(std::move(uniqueIdentifier)),
      _finishTime(finishTime),
      _workerCount(workerCount),
      _clock(clock) {}

LimitedWorkManager::JobInfo::JobInfo(const foundation::Timing& timing, const persistence::StorageDictionary& storage)
    : _timing(&timing),
      _uniqueIdentifier(app::records::ReadText(storage, UniqueIdentifierKey, "", Owner)),
      _finishTime(app::records::Read<double>(storage, FinishTimeKey, 0.0, Owner)),
      _workerCount(app::records::Read<int32_t>(storage, WorkerCountKey, 0, Owner)),
      _clock(ReadClock(storage)) {}

// Reaching the finish time is enough: a job ending at 100 is finished when its clock reads 100.
bool LimitedWorkManager::JobInfo::IsFinished() const { return _finishTime <= ClockSeconds(*_timing, _clock); }

std::string LimitedWorkManager::JobInfo::ToString() const {
  return "(" + ShortestText(_finishTime) + ", " + std::to_string(_workerCount) + ")";
}

persistence::StorageDictionary LimitedWorkManager::JobInfo::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(UniqueIdentifierKey, _uniqueIdentifier);
  storage.Set(FinishTimeKey, _finishTime);
  storage.Set(WorkerCountKey, _workerCount);
  // Leaving the key out for VIPGame matches ReadClock, which takes a missing key as that clock.
  if (_clock != JobClock::VIPGame) storage.Set(FinishTimeClockKey, static_cast<int32_t>(_clock));
  return storage;
}

LimitedWorkManager::LimitedWorkManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                                       int32_t defaultWorkerCount)
    : _storage(std::move(storage)), _timing(timing) {
  if (std::optional<persistence::StorageDictionary> jobs = app::records::OptionalChild(_storage, JobsKey, Owner)) {
    // One bad entry costs only itself: it is logged and skipped, and the remaining jobs still
    // load.
    for (const auto& [key, value] : *jobs->InternalDictionary()) {
      const persistence::SaveValue::MapPtr* node = value.MapHandle();
      if (!node) {
        host::EngineLog::Error("[" + std::string(Owner) + "]: The job '" + key + "' is not a job node; it is dropped.");
        continue;
      }
      JobInfo job(_timing, persistence::StorageDictionary(*node));
      if (job.UniqueIdentifier().empty()) {
        host::EngineLog::Error("[" + std::string(Owner) + "]: The job '" + key +
                               "' has no identifier; it is dropped.");
        continue;
      }
      // The map key, not the identifier inside the node, is what FinishTracking later looks up.
      // Serialize writes jobs back under this same key.
      _jobs.insert_or_assign(key, std::move(job));
    }
  }
  _totalWorkerCount = app::records::Read<int32_t>(_storage, WorkerCountKey, defaultWorkerCount, Owner);
}

int32_t LimitedWorkManager::OccupiedWorkerCount() const {
  int64_t occupied = 0;
  for (const auto& [id, job] : _jobs) {
    // Finished jobs are left out although they are still in the map. With jobs of 2 and 1 workers,
    // the first one past its time, the result is 1.
    if (!job.IsFinished()) occupied += job.WorkerCount();
  }
  return static_cast<int32_t>(std::clamp<int64_t>(occupied, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t LimitedWorkManager::AvailableWorkerCount() const {
  // Not floored at zero: a pool of 3 with 5 occupied gives -2.
  const int64_t available = static_cast<int64_t>(_totalWorkerCount) - OccupiedWorkerCount();
  return static_cast<int32_t>(std::clamp<int64_t>(available, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void LimitedWorkManager::StartTracking(const std::string& uniqueIdentifier, double finishTime, int32_t workerCount,
                                       JobClock clock) {
  auto found = _jobs.find(uniqueIdentifier);
  if (found != _jobs.end()) {
    // Logged before the replacement, while the old entry can still be printed.
    host::EngineLog::Error("The building '" + uniqueIdentifier +
                           "' is already being tracked! The current entry will be replaced (finishTime, craneCount): " +
                           found->second.ToString() + " -> (" + ShortestText(finishTime) + ", " +
                           std::to_string(workerCount) + ")");
  }
  // Replacing means the old job's workers stop counting at once; the two bookings are not added
  // up.
  _jobs.insert_or_assign(uniqueIdentifier, JobInfo(_timing, uniqueIdentifier, finishTime, workerCount, clock));
  RaiseJobCountChanged();
}

void LimitedWorkManager::FinishTracking(const std::string& uniqueIdentifier) {
  // An unknown identifier leaves the jobs untouched, so callers may end a job twice without a
  // second event.
  if (EraseKeepingOrder(_jobs, uniqueIdentifier)) RaiseJobCountChanged();
}

void LimitedWorkManager::AddWorkers(int32_t count) {
  // The lower clamp matters for a negative count, which this method accepts and which lowers the
  // total.
  _totalWorkerCount = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(_totalWorkerCount) + count,
                                                               std::numeric_limits<int32_t>::min(),
                                                               std::numeric_limits<int32_t>::max()));
  // The total is already updated when either event is raised, so listeners can query the pool. The
  // second event carries the requested count, even if the clamp cut the change short.
  RaiseJobCountChanged();
  WorkerCountChangedEvent.Raise(count);
}

persistence::StorageDictionary LimitedWorkManager::Serialize() {
  // The job map is built afresh so that ended jobs vanish from the save, while other keys in the
  // node are kept.
  persistence::StorageDictionary jobs;
  for (const auto& [id, job] : _jobs) jobs.Set(id, job.Serialize());
  _storage.Set(JobsKey, jobs);
  _storage.Set(WorkerCountKey, _totalWorkerCount);
  return _storage;
}

void LimitedWorkManager::RaiseJobCountChanged() {
  // The used count walks every job: only worked out for a listener.
  if (JobCountChangedEvent.Empty()) return;
  JobCountChangedEvent.Raise(OccupiedWorkerCount(), _totalWorkerCount);
}

}  // namespace fernwake::island
