/*
 * Declares the statistics node for tutorials: built from a saved dictionary, raised by the event
 * methods and turned back into a dictionary by Serialize. The getters return plain copies of the
 * totals, so unlike a tracked property they offer nothing to subscribe to; a caller has to read
 * them again to see a change.
 */
#pragma once
// Tracked tutorials started, restarted, advanced, finished and stopped; each reported to analytics
// with the tutorial's type, sequence and number in its sequence.

#include "economy/stats/base_stats.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class TutorialStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "TutorialStats";

  explicit TutorialStats(persistence::StorageDictionary storage);

  void TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number);
  void TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number);
  void TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                           int32_t step);
  void TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                        bool lastInSequence);
  void TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number);

  int32_t TutorialStepsReached() const { return _stepsReached; }
  int32_t TutorialsStarted() const { return _started; }
  int32_t TutorialsRestarted() const { return _restarted; }
  int32_t TutorialsFinished() const { return _finished; }
  int32_t TutorialsStopped() const { return _stopped; }

  persistence::StorageDictionary Serialize() const override;

 private:
  // Lifetime totals over all tutorials. They have no default initialisers, so the constructor must
  // set each one; a new counter also needs a key and a line in Serialize.
  int32_t _stepsReached, _started, _restarted, _finished, _stopped;
};

}  // namespace fernwake::economy
