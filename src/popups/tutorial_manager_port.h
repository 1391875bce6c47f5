#pragma once
// What popups and the tutorial dialog use of the tutorial manager: the character the tutorials
// speak through (read, chosen, and its change), and the running tutorial, which the dialog's skip
// button finishes. The tutorials subsystem implements it; until it lands the game has none: the
// popups keep the character their templates were authored with, the dialog's skip does nothing and
// the character choice is not offered.

#include <memory>

#include "buildings/ports/shop_placement.h"
#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::popups {

// A running tutorial.
class ITutorial {
 public:
  virtual ~ITutorial() = default;
  // Ends it as completed (unless it repeats) and stops it in the manager.
  virtual void Finish() = 0;
};

class ITutorialManagerCharacter {
 public:
  virtual ~ITutorialManagerCharacter() = default;
  virtual foundation::TutorialCharacterType TutorialCharacterType() const = 0;
  // Sets the character and raises TutorialCharacterChangedEvent with it and the show flag.
  virtual void ChooseTutorialCharacter(foundation::TutorialCharacterType character, bool show) = 0;
  // The character, and whether its name and picture are to be shown.
  virtual host::Event<foundation::TutorialCharacterType, bool>& TutorialCharacterChangedEvent() = 0;
  // None while no tutorial runs.
  virtual ITutorial* ActiveTutorial() = 0;
  // The tutorial that moves the first habitat; none for a manager without it.
  virtual const ITutorial* MoveFirstHabitatTutorial() const { return nullptr; }
  // Where the shop's build requests ask whether a bought building may stand; none: anywhere.
  virtual const buildings::IShopPlacementRules* ShopPlacementRules() const { return nullptr; }
  // Expires with the manager: views that follow its event may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::popups
