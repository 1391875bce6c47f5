/*
 * Turns tutorial progress into five saved counters and matching analytics reports. Every event
 * method follows one pattern: raise its counter, then report the tutorial's type, sequence and
 * number with the amount 1 and the new total. The totals run over all tutorials together, not per
 * type or sequence.
 */
#include "economy/stats/tutorial_stats.h"

#include "app/telemetry/telemetry.h"
#include "economy/tracked/counter_math.h"

namespace fernwake::economy {

using app::Analytics;
using foundation::TutorialSequenceType;
using foundation::TutorialType;

namespace {
// The constructor and Serialize must use the same keys, or a count would restart from its default
// after the next load.
constexpr const char* kStepsReached = "TutorialStepsReached";
constexpr const char* kStarted = "TutorialsStarted";
constexpr const char* kRestarted = "TutorialsRestarted";
constexpr const char* kFinished = "TutorialsFinished";
constexpr const char* kStopped = "TutorialsStopped";
}  // namespace

// The base takes over storage before the members are initialised, so the reads below go through
// the base, not the moved-from parameter.
TutorialStats::TutorialStats(persistence::StorageDictionary storage)
    : BaseStats(std::move(storage), StorageKey),
      _stepsReached(ReadInt(kStepsReached)),
      _started(ReadInt(kStarted)),
      _restarted(ReadInt(kRestarted)),
      _finished(ReadInt(kFinished)),
      _stopped(ReadInt(kStopped)) {}

void TutorialStats::TutorialStarted(TutorialType type, TutorialSequenceType sequence, int32_t number) {
  Raise(_started);
  Analytics::TutorialStarted(type, sequence, number, 1, _started);
}

void TutorialStats::TutorialRestarted(TutorialType type, TutorialSequenceType sequence, int32_t number) {
  Raise(_restarted);
  Analytics::TutorialRestarted(type, sequence, number, 1, _restarted);
}

void TutorialStats::TutorialStepReached(TutorialType type, TutorialSequenceType sequence, int32_t number,
                                        int32_t step) {
  // Counts every call, so reaching the same step again after a restart raises the total again.
  Raise(_stepsReached);
  Analytics::TutorialStepReached(type, sequence, number, step, 1, _stepsReached);
}

void TutorialStats::TutorialFinished(TutorialType type, TutorialSequenceType sequence, int32_t number,
                                     bool /*lastInSequence*/) {
  Raise(_finished);
  Analytics::TutorialFinished(type, sequence, number, 1, _finished);
}

void TutorialStats::TutorialStopped(TutorialType type, TutorialSequenceType sequence, int32_t number) {
  Raise(_stopped);
  Analytics::TutorialStopped(type, sequence, number, 1, _stopped);
}

persistence::StorageDictionary TutorialStats::Serialize() const {
  persistence::StorageDictionary storage = Storage();
  storage.Set(kStepsReached, _stepsReached);
  storage.Set(kStarted, _started);
  storage.Set(kRestarted, _restarted);
  storage.Set(kFinished, _finished);
  storage.Set(kStopped, _stopped);
  return storage;
}

}  // namespace fernwake::economy
