/*
 * Answers order questions about a fixed list of tutorial types. Completion is not kept here: the
 * manager is asked at every call.
 */
#include "tutorials/tutorial_sequence.h"

#include <algorithm>

#include "tutorials/tutorial_manager.h"

namespace fernwake::tutorials {

using foundation::TutorialType;

TutorialSequence::TutorialSequence(foundation::TutorialSequenceType sequenceType, std::vector<TutorialType> sequence,
                                   const TutorialManager& tutorialManager)
    : _sequenceType(sequenceType), _sequence(std::move(sequence)), _tutorialManager(tutorialManager) {}

int32_t TutorialSequence::GetTutorialNumberInSequence(TutorialType type) const {
  // A type listed twice gets the position of its first occurrence.
  const auto it = std::find(_sequence.begin(), _sequence.end(), type);
  return it == _sequence.end() ? -1 : static_cast<int32_t>(it - _sequence.begin());
}

bool TutorialSequence::IsPreviousTutorialFinished(TutorialType type) const {
  const int32_t number = GetTutorialNumberInSequence(type);
  if (number < 0) return false;
  if (number == 0) return true;
  // Just the direct predecessor counts: for number 2 the manager is asked about member 1, not
  // member 0.
  return _tutorialManager.IsTutorialFinished(_sequence[static_cast<size_t>(number - 1)]);
}

bool TutorialSequence::IsLastInSequence(TutorialType type) const {
  // back() on an empty list is undefined, so emptiness is tested first.
  return !_sequence.empty() && _sequence.back() == type;
}

}  // namespace fernwake::tutorials
