/*
 * Gives the upgrade and profit code two narrow interfaces, so that it can work with a level
 * without knowing the kind of building. Facility levels implement both, lounge and trash can
 * levels only the upgrade one, and habitat and zoo levels only the profit one. The shared upgrade
 * base holds the common keys and the multiplier lookups, and each kind adds its own values.
 * Records are filled by their constructors and have no setters, so the accessors can be called in
 * any order.
 */
#pragma once
// Level records of the park buildings (nested under the building's node, entry 0 is level 1), the
// objects a habitat offers, and the zoo levels (root nodes). Upgrade level records keep the kind's
// BuildingType and the MultiplierProperties they were built with (which must outlive them) and
// apply the multipliers on every read of a cost or reward; the Base... values are as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// One upgrade step, as the upgrade module reads it.
class IUpgradeLevelProperties {
 public:
  // Virtual so that a record can be destroyed through a pointer to this interface.
  virtual ~IUpgradeLevelProperties() = default;
  virtual Currency UpgradeCompletionReward() const = 0;
  // Costs and rewards are returned by value because the implementation computes them per call.
  // Take the amount once when it is both shown and charged, so that the two cannot differ if a
  // multiplier changes in between.
  virtual Currency InstantUpgradeCost() const = 0;
  virtual Currency InstantUpgradeReward() const = 0;
  virtual Currency TimedUpgradeCost() const = 0;
  virtual Currency TimedUpgradeReward() const = 0;
  // As written in the balance: multipliers change costs and rewards but not the duration or the
  // number of cranes.
  virtual double UpgradeDurationSeconds() const = 0;
  virtual int32_t UpgradeCranes() const = 0;
  virtual bool SuspendBuildingWhileUpgrading() const = 0;
};

// One profit level, as the profit modules read it.
class IProfitLevelProperties {
 public:
  virtual ~IProfitLevelProperties() = default;
  // By value, since a facility computes a new bundle on each call; habitat and zoo levels return a
  // copy of the stored one. Avoid calling it repeatedly in a tight loop when one result will do.
  virtual Currencies ProfitPerStack() const = 0;
  // The type is 64-bit, but the implementations here fill it from a 32-bit read, so the largest
  // value that can arrive is 2147483647. A balance value of 3000000000 is out of range, though it
  // would fit the return type.
  virtual int64_t ProfitMaxStacks() const = 0;
  virtual double ProfitIntervalSeconds() const = 0;
};

// Common part of the levels that can be upgraded. It overrides the whole upgrade interface, so a
// new kind only has to add its own keys, a type key and a CreateAllNested. The protected
// constructor keeps it from being created on its own.
class UpgradeBuildingLevelProperties : public IUpgradeLevelProperties {
 public:
  // The Base accessors return references into the record, so they stay valid only as long as the
  // record does; a vector of levels that reallocates or is destroyed takes them with it.
  const Currency& BaseInstantUpgradeCost() const { return _baseInstantUpgradeCost; }
  const Currency& BaseInstantUpgradeReward() const { return _baseInstantUpgradeReward; }
  const Currency& BaseTimedUpgradeCost() const { return _baseTimedUpgradeCost; }
  const Currency& BaseTimedUpgradeReward() const { return _baseTimedUpgradeReward; }
  // Currency::Invalid() when absent.
  const Currency& BaseUpgradeCompletionReward() const { return _baseUpgradeCompletionReward; }

  // These five multiply the base amount on each call. Do not multiply their results again, and use
  // the Base accessors where the unmultiplied figure is wanted.
  Currency UpgradeCompletionReward() const override;
  Currency InstantUpgradeCost() const override;
  Currency InstantUpgradeReward() const override;
  Currency TimedUpgradeCost() const override;
  Currency TimedUpgradeReward() const override;
  double UpgradeDurationSeconds() const override { return _upgradeDurationSeconds; }
  // Default 1.
  int32_t UpgradeCranes() const override { return _upgradeCranes; }
  // Default true.
  bool SuspendBuildingWhileUpgrading() const override { return _suspendBuildingWhileUpgrading; }

 protected:
  // Keeps the address of multipliers, so never pass a temporary: it would bind to the const
  // reference and leave the record with a dangling pointer.
  UpgradeBuildingLevelProperties(const IPropertyDictionary& node, foundation::BuildingType buildingType,
                                 const MultiplierProperties& multipliers);

  // Protected because the facility level also needs both of these for its profit. The kind is the
  // first part of each building multiplier lookup.
  foundation::BuildingType _buildingType;
  // Not owned, and never null, since it is set from a reference. Copies of a record share the same
  // multipliers. A reference member in its place would remove copy assignment from the records.
  const MultiplierProperties* _multipliers;

 private:
  Currency _baseInstantUpgradeCost;
  Currency _baseInstantUpgradeReward;
  Currency _baseTimedUpgradeCost;
  Currency _baseTimedUpgradeReward;
  Currency _baseUpgradeCompletionReward;
  double _upgradeDurationSeconds;
  int32_t _upgradeCranes;
  bool _suspendBuildingWhileUpgrading;
};

// The only record here with both interfaces. They are separate base classes at different addresses
// inside the object, so go from one to the other through this type or a dynamic_cast, not by
// reinterpreting the pointer.
class FacilityBuildingLevelProperties final : public UpgradeBuildingLevelProperties, public IProfitLevelProperties {
 public:
  // Must equal the type named in the balance nodes, because it is how CreateAllNested picks out
  // its children. Change the two together.
  static constexpr std::string_view PropertiesTypeKey = "facilityLevel";

  FacilityBuildingLevelProperties(const IPropertyDictionary& node, foundation::BuildingType buildingType,
                                  const MultiplierProperties& multipliers);
  // Level n is found at index n - 1, so level 3 is entry 2. Check the index against the size of
  // the list before asking for the level after the last one.
  static std::vector<FacilityBuildingLevelProperties> CreateAllNested(const IPropertyDictionary& node,
                                                                      foundation::BuildingType buildingType,
                                                                      const MultiplierProperties& multipliers);

  // Read as a 32-bit integer (as are the three power values).
  int64_t ProfitMaxStacks() const override { return _profitMaxStacks; }
  double ProfitIntervalSeconds() const override { return _profitIntervalSeconds; }
  const Currencies& BaseProfitPerStack() const { return _baseProfitPerStack; }
  // Every amount × the building multiplier of (kind, CollectProfit, Unknown).
  Currencies ProfitPerStack() const override;
  // None when the balance gives no type. The three amounts below then default to 0 as well, so a
  // facility without power can leave out all four keys.
  foundation::BuildingPowerType PowerType() const { return _powerType; }
  int64_t PowerCost() const { return _powerCost; }
  int64_t MaxPower() const { return _maxPower; }
  int64_t PowerReplenishCashCost() const { return _powerReplenishCashCost; }

 private:
  // Wider than the value read into it, so later arithmetic on stack counts is done in 64 bits
  // without a cast.
  int64_t _profitMaxStacks;
  double _profitIntervalSeconds;
  Currencies _baseProfitPerStack;
  foundation::BuildingPowerType _powerType;
  int64_t _powerCost;
  int64_t _maxPower;
  int64_t _powerReplenishCashCost;
};

// An upgradeable level without profit of its own: what it adds is its range.
class EmployeeLoungeBuildingLevelProperties final : public UpgradeBuildingLevelProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "employeeLoungeLevel";

  EmployeeLoungeBuildingLevelProperties(const IPropertyDictionary& node, foundation::BuildingType buildingType,
                                        const MultiplierProperties& multipliers);
  static std::vector<EmployeeLoungeBuildingLevelProperties> CreateAllNested(const IPropertyDictionary& node,
                                                                            foundation::BuildingType buildingType,
                                                                            const MultiplierProperties& multipliers);
  int32_t Range() const { return _range; }

 private:
  int32_t _range;
};

// An upgradeable level without profit. Appeal and xp are read as full 64-bit values, unlike the
// stack and power figures of a facility.
class TrashCanBuildingLevelProperties final : public UpgradeBuildingLevelProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "trashCanLevel";

  TrashCanBuildingLevelProperties(const IPropertyDictionary& node, foundation::BuildingType buildingType,
                                  const MultiplierProperties& multipliers);
  static std::vector<TrashCanBuildingLevelProperties> CreateAllNested(const IPropertyDictionary& node,
                                                                      foundation::BuildingType buildingType,
                                                                      const MultiplierProperties& multipliers);
  int32_t Range() const { return _range; }
  // Can be 0 or negative, as a bad value is logged but kept. Callers must take anything below 1 as
  // a can that catches nothing, not as one without a limit.
  int32_t Capacity() const { return _capacity; }
  int64_t Appeal() const { return _appeal; }
  int64_t XP() const { return _xp; }

 private:
  int32_t _range;
  int32_t _capacity;
  int64_t _appeal;
  int64_t _xp;
};

// One habitat level; every level after the first is one animal slot. No multiplier applies.
class HabitatBuildingLevelProperties final : public IProfitLevelProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "habitatLevel";

  // Takes no multipliers, so unlike the upgrade records it depends on nothing that has to outlive
  // it.
  explicit HabitatBuildingLevelProperties(const IPropertyDictionary& node);
  static std::vector<HabitatBuildingLevelProperties> CreateAllNested(const IPropertyDictionary& node);

  // Names the animal slot's save node: renaming a level node loses that slot's saved state.
  const std::string& BaseKey() const { return _baseKey; }
  // The type needs its namespace here: inside the class the bare name AnimalAge means this method.
  // The same goes for AnimalGender.
  foundation::AnimalAge AnimalAge() const { return _animalAge; }
  foundation::AnimalGender AnimalGender() const { return _animalGender; }
  int32_t FoodNeedsAmount() const { return _foodNeedsAmount; }
  int32_t UnlockLevel() const { return _unlockLevel; }
  const Currency& CardCost() const { return _cardCost; }
  // The slot costs are separate from the upgrade costs of the other buildings and are returned
  // exactly as written, so building multipliers for upgrades do not reach them.
  const Currency& InstantUnlockCost() const { return _instantUnlockCost; }
  const Currency& TimedUnlockCost() const { return _timedUnlockCost; }
  double UnlockDurationSeconds() const { return _unlockDurationSeconds; }
  const Currency& UnlockReward() const { return _unlockReward; }
  int64_t ProfitMaxStacks() const override { return _profitMaxStacks; }
  double ProfitIntervalSeconds() const override { return _profitIntervalSeconds; }
  // A copy of the stored bundle. A CollectProfit multiplier changes a facility's profit but not
  // this one.
  Currencies ProfitPerStack() const override { return _profitPerStack; }

 private:
  // The record's own copy of the key, so it can still be read when the node is gone.
  std::string _baseKey;
  foundation::AnimalAge _animalAge;
  foundation::AnimalGender _animalGender;
  int32_t _foodNeedsAmount;
  int32_t _unlockLevel;
  Currency _cardCost;
  Currency _instantUnlockCost;
  Currency _timedUnlockCost;
  double _unlockDurationSeconds;
  Currency _unlockReward;
  int64_t _profitMaxStacks;
  double _profitIntervalSeconds;
  Currencies _profitPerStack;
};

// A habitat's entry for one object it offers ("objectKey" names the habitat object record).
class HabitatBuildingObjectProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "habitatBuildingObject";

  explicit HabitatBuildingObjectProperties(const IPropertyDictionary& node);
  static std::vector<HabitatBuildingObjectProperties> CreateAllNested(const IPropertyDictionary& node);

  // A reference by name only: nothing here checks that a record with this key exists, so a
  // misspelled key is not noticed when the entry is built.
  const std::string& ObjectKey() const { return _objectKey; }
  bool UnlockedByDefault() const { return _unlockedByDefault; }
  const Currency& Cost() const { return _cost; }
  // Belongs to this habitat's entry, so two habitats that offer the same object can give it a
  // different appeal and a different cost.
  int64_t Appeal() const { return _appeal; }
  double UnlockDurationSeconds() const { return _unlockDurationSeconds; }
  const Currency& UnlockReward() const { return _unlockReward; }
  const Currency& InstantUnlockCost() const { return _instantUnlockCost; }

 private:
  std::string _objectKey;
  bool _unlockedByDefault;
  Currency _cost;
  int64_t _appeal;
  double _unlockDurationSeconds;
  Currency _unlockReward;
  Currency _instantUnlockCost;
};

// One zoo level: its cumulative appeal, its reward, and the park entrance's profit at that level.
class ZooLevelProperties final : public IProfitLevelProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "zooLevel";

  explicit ZooLevelProperties(const IPropertyDictionary& node);
  // Takes the root and not a building's node, which is why it has another name than the nested
  // factories.
  static std::vector<ZooLevelProperties> CreateAll(const IPropertyDictionaryRoot& root);

  // A total and not a step: if two neighbouring levels say 100 and 250, a park that has just
  // reached the first needs 150 more for the second. Compare it with the park's whole appeal.
  int64_t AppealNeeded() const { return _appealNeeded; }
  int64_t ProfitMaxStacks() const override { return _profitMaxStacks; }
  double ProfitIntervalSeconds() const override { return _profitIntervalSeconds; }
  Currencies ProfitPerStack() const override { return _profitPerStack; }
  // Separate from the profit above: the reward belongs to the level itself, while the profit is
  // what the entrance pays per stack.
  const Currencies& Reward() const { return _reward; }

 private:
  int64_t _appealNeeded;
  int64_t _profitMaxStacks;
  double _profitIntervalSeconds;
  Currencies _profitPerStack;
  Currencies _reward;
};

}  // namespace fernwake::app
