#pragma once
// What the island reads of its habitats for its notifications and counts: a park building's state,
// a habitat's construction timer and its animal slots with their arrival timers. HabitatAnimalSlot
// (src/habitats/) implements IHabitatAnimalSlot; HabitatBuilding (src/habitats/) implements
// IHabitatBuilding.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/processes/upspeedable_process.h"

namespace fernwake::island {

// The life of a park building; the numbers are the building's own.
enum class BuildingState : int32_t {
  Preview = 0,
  Constructing = 1,
  WaitingForConstructionFinish = 2,
  Normal = 3,
  Demolishing = 4,
  Destroyed = 5,
};

// One animal place of a habitat.
class IHabitatAnimalSlot {
 public:
  // Stored nowhere; the numbers are what views and statistics compare.
  enum class State : int32_t {
    LevelLocked = 0,
    NotEnoughCards = 1,
    BuySlot = 2,
    Unlocking = 3,
    ReadyForDelivery = 4,
    Delivering = 5,
    Unlocked = 6,
    RequiresBreeding = 7,
    Breeding = 8,
    BreedingReadyToReveal = 9,
  };

  virtual ~IHabitatAnimalSlot() = default;
  virtual State CurrentState() const = 0;
  // Whether the slot's animal is in the park.
  virtual bool IsUnlocked() const = 0;
  // The timer of the animal's arrival, or none.
  virtual const std::shared_ptr<app::NormalUpspeedableProcess>& UnlockProcess() const = 0;
};

// A park building that keeps animals; the island finds it among its tiles.
class IHabitatBuilding {
 public:
  virtual ~IHabitatBuilding() = default;
  virtual BuildingState State() const = 0;
  // The construction timer, or none when the habitat is not being built.
  virtual const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const = 0;
  // The slots its upgrade module holds, in slot order.
  virtual std::vector<IHabitatAnimalSlot*> AnimalSlots() const = 0;
};

}  // namespace fernwake::island
