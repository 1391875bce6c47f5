#pragma once
// What breeding reads of the park: the breeding center and the habitats of the current island, and
// any habitat by its identifier wherever it stands (on another island or stored in the building
// warehouse). The islands manager, the habitat building and the breeding center building
// (src/island/, src/buildings/) implement these once the islands join the running game; until
// then only tests supply them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/enum_types.h"
#include "host/core/event.h"
#include "island/ports/habitats.h"

namespace fernwake::habitats {

class HabitatAnimalSlot;
class HabitatBuilding;

// A habitat as breeding sees it.
class IBreedingHabitat : public island::IHabitatBuilding {
 public:
  virtual const std::string& UniqueIdentifier() const = 0;
  virtual foundation::AnimalType AnimalType() const = 0;
  // Its family member of that age and gender, or none.
  virtual HabitatAnimalSlot* TryGetHabitatAnimal(foundation::AnimalAge age, foundation::AnimalGender gender) const = 0;
  virtual bool CanBreedAnimal(foundation::AnimalGender gender) const = 0;
  // The building itself, for what the breeding popups show of it (its objects, its place, its
  // picture); none where only the breeding side exists.
  virtual HabitatBuilding* Building() const = 0;
  // Expires when the habitat goes, so a slot never reads a demolished one.
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

// The breeding center building of the current island.
class IBreedingCenter {
 public:
  virtual ~IBreedingCenter() = default;
  virtual bool IsSuspended() const = 0;
  // Whether the center's building view exists, which shows the pins.
  virtual bool HasBuildingView() const = 0;
  // Raised on every change of IsSuspended.
  virtual host::Event<>& SuspensionChangedEvent() = 0;
  virtual std::weak_ptr<const void> Lifetime() const = 0;
};

class IBreedingPark {
 public:
  virtual ~IBreedingPark() = default;
  // The first breeding center among the current island's buildings, or none.
  virtual IBreedingCenter* FindBreedingCenter() = 0;
  // The current island's habitats in island order.
  virtual std::vector<IBreedingHabitat*> CurrentIslandHabitats() = 0;
  // The habitat with that identifier on any island or in a warehouse slot, or none.
  virtual IBreedingHabitat* FindHabitat(std::string_view uniqueIdentifier) = 0;
  // A building was added to or removed from the current island, or a habitat's unlock state changed.
  virtual host::Event<>& BuildingsChangedEvent() = 0;
};

}  // namespace fernwake::habitats
