#pragma once
// A habitat: the park building that keeps one animal family. Its modules, in this order on these
// children of its node: the event-reward module ("ActionBasedEventRewardModule"), the family
// ("HabitatUpgradeBuildingModule"), the objects ("HabitatObjectsModule"), the food needs
// ("HabitatNeedsModule") and the appeal profit ("ProfitModule"). Each is filed with the tile as it
// is built, so the tile follows the family's level before the profit hears of a new animal.
// Serialize writes the same children back; a child no module reads is kept as it is.
//
// The habitat counts family members, objects and feedings in the statistics and lets the event
// rewards react to appeal collections and feedings.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/building_properties.h"
#include "app/records/card_properties.h"
#include "buildings/modules/action_based_event_reward_building_module.h"
#include "buildings/tarn_building.h"
#include "habitats/habitat_food_needs_building_module.h"
#include "habitats/habitat_objects_building_module.h"
#include "habitats/habitat_profit_building_module.h"
#include "habitats/habitat_upgrade_building_module.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "island/ports/habitats.h"

namespace fernwake::habitats {

namespace habitat_detail {

// The statistics and the island both ask a habitat for its "AnimalSlots" and its state, in forms of
// their own; each answer comes from a base of its own, so the two never clash.
class DescribedHabitat : public buildings::TARNBuilding {
 public:
  std::vector<economy::AnimalSlotState> AnimalSlots() const final { return AnimalSlotStates(); }
  virtual std::vector<economy::AnimalSlotState> AnimalSlotStates() const = 0;

 protected:
  using TARNBuilding::TARNBuilding;
};

class IslandHabitat : public island::IHabitatBuilding {
 public:
  island::BuildingState State() const final { return IslandState(); }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const final { return IslandConstructionProcess(); }
  std::vector<island::IHabitatAnimalSlot*> AnimalSlots() const final { return IslandAnimalSlots(); }

 protected:
  virtual island::BuildingState IslandState() const = 0;
  virtual const app::UpspeedableProcessBase* IslandConstructionProcess() const = 0;
  virtual std::vector<island::IHabitatAnimalSlot*> IslandAnimalSlots() const = 0;
};

}  // namespace habitat_detail

class HabitatBuilding final : public habitat_detail::DescribedHabitat, public habitat_detail::IslandHabitat {
 public:
  using TARNBuilding::ConstructionUpspeedableProcess;
  using TARNBuilding::State;

  static constexpr std::string_view ActionBasedEventRewardModuleKey = "ActionBasedEventRewardModule";
  // The linked model key of an element view: "<anything>_<AnimalAge>_<AnimalGender>[_...]".
  static constexpr char LinkedKeySeparator = '_';

  // The habitat of the record, or none (logged) when the dependencies lack the habitats' records
  // or the species has no animal or card record.
  static std::unique_ptr<HabitatBuilding> Create(persistence::StorageDictionary storage,
                                                 const app::HabitatBuildingProperties& properties,
                                                 const buildings::GridTileDependencies& dependencies,
                                                 foundation::GridIndex index,
                                                 foundation::BuildingObtainSource obtainSource);

  // The dependencies and records must outlive the building.
  HabitatBuilding(persistence::StorageDictionary storage, const app::HabitatBuildingProperties& properties,
                  const buildings::GridTileDependencies& dependencies, foundation::GridIndex index,
                  foundation::BuildingObtainSource obtainSource, const app::AnimalProperties& animalProperties,
                  const app::CardProperties& cardProperties);
  ~HabitatBuilding() override;

  foundation::AnimalType AnimalType() const { return _habitatProperties.AnimalType(); }
  const app::HabitatBuildingProperties& HabitatProperties() const { return _habitatProperties; }
  // Non-const: the statistics' const UpgradeModule() answers none for a habitat, whose level is
  // its family, not a crane upgrade.
  using TARNBuilding::UpgradeModule;
  HabitatUpgradeBuildingModule& UpgradeModule() { return *_upgradeModule; }
  const HabitatUpgradeBuildingModule& FamilyModule() const { return *_upgradeModule; }
  HabitatProfitBuildingModule& ProfitModule() const { return *_profitModule; }
  HabitatFoodNeedsBuildingModule& HabitatNeedsModule() const { return *_needsModule; }
  HabitatObjectsBuildingModule& HabitatObjectsModule() const { return *_objectsModule; }
  // The transfers that keep a habitat where it is while they run.
  bool IsUnlockingAnimal() const override { return _upgradeModule->IsUnlockingAnimal(); }
  bool IsUnlockingObject() const override { return _objectsModule->IsUnlockingObject(); }
  bool HasBabyAnimalInBreedingCenter() const override { return _upgradeModule->HasBabyAnimalInBreedingCenter(); }
  buildings::ActionBasedEventRewardBuildingModule& ActionBasedEventRewardModule() const {
    return *_eventRewardModule;
  }

  // Animals living in the habitat.
  int32_t AnimalCount() const;
  // An animal or an object is between its purchase and its arrival.
  bool IsUnlockingAnything() const;
  HabitatBaseObject* GetLockedHabitatObject() const { return _objectsModule->GetLockedHabitatObject(); }
  // The object exists and is no longer locked.
  bool IsHabitatObjectUnlocked(std::string_view baseKey) const;
  HabitatBaseObject* TryGetHabitatObject(std::string_view baseKey) const {
    return _objectsModule->TryGetHabitatObject(baseKey);
  }
  HabitatBaseObject* TryGetHabitatObject(std::optional<HabitatObjectType> type) const {
    return _objectsModule->TryGetHabitatObject(type);
  }
  // By an element view's linked key; none unless its second and third parts name an age and a gender.
  HabitatAnimalSlot* TryGetHabitatAnimal(std::string_view linkedModelKey) const;
  HabitatAnimalSlot* TryGetHabitatAnimal(foundation::AnimalAge age, foundation::AnimalGender gender) const;
  // Whether the baby of that gender may be bred now. Throws std::out_of_range ("gender") for a
  // value that is neither Male nor Female.
  bool CanBreedAnimal(foundation::AnimalGender gender) const;

  // Not while an animal or object is on its way or a baby is being bred.
  bool CanMoveToWarehouse() const override;
  // Leaves the four module events, then releases the modules.
  void Release() override;
  persistence::StorageDictionary Serialize() const override;

  // ---- what the statistics read
  economy::BuildingCategory Category() const override { return economy::BuildingCategory::Habitat; }
  std::vector<economy::HabitatObjectState> HabitatObjects() const override;
  std::vector<economy::AnimalSlotState> AnimalSlotStates() const override;
  bool IsHabitatUpgradeAtMaxLevel() const override { return _upgradeModule->IsMaxLevel(); }

  // An animal slot or object changed its unlock state.
  host::Event<> UnlockStateChangedEvent;

 protected:
  island::BuildingState IslandState() const override;
  const app::UpspeedableProcessBase* IslandConstructionProcess() const override;
  std::vector<island::IHabitatAnimalSlot*> IslandAnimalSlots() const override;

 private:
  void OnProfitCollected(const app::Currencies& currencies, bool stackable);
  void OnAnimalSlotStateChanged();
  void OnObjectStateChanged(HabitatBaseObject& object);
  void OnFeedingAttempted(FeedingResult result, foundation::CurrencyType type);

  const app::HabitatBuildingProperties& _habitatProperties;
  std::unique_ptr<buildings::ActionBasedEventRewardBuildingModule> _eventRewardModule;
  std::unique_ptr<HabitatUpgradeBuildingModule> _upgradeModule;
  std::unique_ptr<HabitatObjectsBuildingModule> _objectsModule;
  std::unique_ptr<HabitatFoodNeedsBuildingModule> _needsModule;
  std::unique_ptr<HabitatProfitBuildingModule> _profitModule;
  // After the modules: they go first, while the modules' events still exist.
  host::EventSubscription<const app::Currencies&, bool> _profitSubscription;
  host::EventSubscription<> _slotSubscription;
  host::EventSubscription<HabitatBaseObject&> _objectSubscription;
  host::EventSubscription<FeedingResult, foundation::CurrencyType> _feedingSubscription;
};

}  // namespace fernwake::habitats
