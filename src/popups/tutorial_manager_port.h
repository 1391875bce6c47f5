#pragma once
// What popups read of the tutorial manager: the character the current tutorials speak through. The
// tutorials subsystem implements it; until it lands the game has none and the popups keep the
// character their templates were authored with.

#include "foundation/text/enum_types.h"

namespace fernwake::popups {

class ITutorialManagerCharacter {
 public:
  virtual ~ITutorialManagerCharacter() = default;
  virtual foundation::TutorialCharacterType TutorialCharacterType() const = 0;
};

}  // namespace fernwake::popups
