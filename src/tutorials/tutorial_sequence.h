#pragma once
// An ordered list of tutorials that must be done one after another. A member's position, from 0,
// is its number within the sequence.

#include <cstdint>
#include <vector>

#include "foundation/text/enum_types.h"

namespace fernwake::tutorials {

class TutorialManager;

class TutorialSequence {
 public:
  // The manager answers whether a member is finished; it must outlive the sequence.
  TutorialSequence(foundation::TutorialSequenceType sequenceType, std::vector<foundation::TutorialType> sequence,
                   const TutorialManager& tutorialManager);

  foundation::TutorialSequenceType SequenceType() const { return _sequenceType; }
  const std::vector<foundation::TutorialType>& Members() const { return _sequence; }

  bool Contains(foundation::TutorialType type) const { return GetTutorialNumberInSequence(type) >= 0; }
  // -1 for a type that is not a member.
  int32_t GetTutorialNumberInSequence(foundation::TutorialType type) const;
  // False for a type that is not a member, true for the first; else whether the member before it
  // is finished.
  bool IsPreviousTutorialFinished(foundation::TutorialType type) const;
  bool IsLastInSequence(foundation::TutorialType type) const;

 private:
  foundation::TutorialSequenceType _sequenceType;
  std::vector<foundation::TutorialType> _sequence;
  const TutorialManager& _tutorialManager;
};

}  // namespace fernwake::tutorials
