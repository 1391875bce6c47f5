#pragma once
// A park for breeding with no islands behind it, for benchmarks and fuzz targets: habitats that
// each hold one baby son, a breeding center that may be suspended, and a park of those habitats.
// Header only (`#include "../tests/habitats/breeding/one_baby_park.h"`).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "habitats/breeding/breeding_park.h"
#include "habitats/habitat_animal_slot.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::habitats::testing {

class OneBabyHabitat final : public IBreedingHabitat {
 public:
  island::BuildingState State() const override { return island::BuildingState::Normal; }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override { return nullptr; }
  std::vector<island::IHabitatAnimalSlot*> AnimalSlots() const override { return {son.get()}; }
  const std::string& UniqueIdentifier() const override { return uid; }
  foundation::AnimalType AnimalType() const override { return son->AnimalType(); }
  HabitatAnimalSlot* TryGetHabitatAnimal(foundation::AnimalAge age, foundation::AnimalGender gender) const override {
    return age == foundation::AnimalAge::Baby && gender == foundation::AnimalGender::Male && !lost ? son.get() : nullptr;
  }
  bool CanBreedAnimal(foundation::AnimalGender gender) const override {
    const HabitatAnimalSlot* slot = TryGetHabitatAnimal(foundation::AnimalAge::Baby, gender);
    return slot && slot->CurrentState() == island::IHabitatAnimalSlot::State::RequiresBreeding;
  }
  HabitatBuilding* Building() const override { return nullptr; }
  std::weak_ptr<const void> Lifetime() const override { return lifetime.Get(); }

  std::string uid = "habitat-0";
  std::unique_ptr<HabitatAnimalSlot> son;
  // The habitat lost its baby (a start must then give its price back).
  bool lost = false;
  host::LifetimeToken lifetime;
};

class OneBabyCenter final : public IBreedingCenter {
 public:
  bool IsSuspended() const override { return suspended; }
  bool HasBuildingView() const override { return true; }
  host::Event<>& SuspensionChangedEvent() override { return changed; }
  std::weak_ptr<const void> Lifetime() const override { return lifetime.Get(); }
  bool suspended = false;
  host::Event<> changed;
  host::LifetimeToken lifetime;
};

// The first habitat, then the further ones, in island order.
class OneBabyPark final : public IBreedingPark {
 public:
  IBreedingCenter* FindBreedingCenter() override { return &center; }
  std::vector<IBreedingHabitat*> CurrentIslandHabitats() override {
    std::vector<IBreedingHabitat*> all{&habitat};
    for (const auto& further : more) all.push_back(further.get());
    return all;
  }
  IBreedingHabitat* FindHabitat(std::string_view uid) override {
    for (IBreedingHabitat* candidate : CurrentIslandHabitats())
      if (candidate->UniqueIdentifier() == uid) return candidate;
    return nullptr;
  }
  host::Event<>& BuildingsChangedEvent() override { return changed; }
  OneBabyCenter center;
  OneBabyHabitat habitat;
  std::vector<std::unique_ptr<OneBabyHabitat>> more;
  host::Event<> changed;
};

}  // namespace fernwake::habitats::testing
