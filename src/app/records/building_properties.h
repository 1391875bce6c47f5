/*
 * Defines a small class tree over GridTileProperties: a common base with the shared fields and
 * calculations, two intermediate bases for decorations and for facilities with levels, and a final
 * class per concrete kind. A concrete class supplies its BuildingType(), the PropertiesTypeKey
 * under which its nodes are found and a CreateAll that loads them. The base calls BuildingType()
 * to look up cost multipliers, so the override decides which prices apply. BuildingPropertiesList
 * calls the CreateAll methods, takes ownership and serves lookups.
 */
#pragma once
// Balance records of the park building kinds: what the shop, build mode, construction, demolition
// and the building popup need to know about one kind. Every record keeps the MultiplierProperties
// it was built with (which must outlive it) and applies them on every read of a cost or reward;
// the Base... values are as written. Records never change after loading.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_level_properties.h"
#include "app/records/grid_tile_properties.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/localized_string.h"
#include "foundation/time/time_group.h"

namespace fernwake::app {

// Abstract, with a protected constructor, so records come into being through the concrete kinds.
// Several accessors bear the name of the enum they return; inside the class the bare name finds
// the method, which is why the return types are written with foundation::.
class TARNBuildingProperties : public GridTileProperties {
 public:
  // Player levels that never unlock anything.
  static constexpr int32_t NoUnlockLevel = 2147483647;

  // Kinds without a popup override this; the decorations do so through their common base.
  virtual bool ShowBuildingPopup() const { return true; }
  // Must return one concrete kind, not a combination: it is tested against masks of kinds in
  // BuildingPropertiesList and used as a key for cost multipliers. Do not call it from a
  // constructor of this class or of an intermediate base, where the override is not yet in place.
  virtual foundation::BuildingType BuildingType() const = 0;

  // Currency::Invalid() when the node has no "constructionReward".
  const Currency& BaseConstructionReward() const { return _baseConstructionReward; }
  // Taken straight from the data; this class applies no multiplier to durations.
  int32_t ConstructionDurationSeconds() const { return _constructionDurationSeconds; }
  int32_t DemolishDurationSeconds() const { return _demolishDurationSeconds; }
  // Default 1.
  int32_t ConstructionCranes() const { return _constructionCranes; }
  // "checkForRoad" (default true), and only for a building that may not stand on water: a surface
  // that is not empty and lies wholly within AnyTypeOfLand.
  bool CheckForRoad() const { return _checkForRoad; }
  // Default true.
  bool Destructible() const { return _destructible; }
  // The localization key behind LocalizedName(), not text to display.
  const std::string& StringReference() const { return _stringReference; }
  // Default 0.
  int32_t GoldCostAtMax() const { return _goldCostAtMax; }
  // Expected in ascending order, since IsUnlocked looks at the front and GetNextUnlockLevel takes
  // the first larger entry it meets.
  const std::vector<int32_t>& UnlockLevels() const { return _unlockLevels; }
  const std::string& BuildingInfoStringReference() const { return _buildingInfoStringReference; }
  foundation::BuildingRarity BuildingRarity() const { return _buildingRarity; }
  // Behaves as a set of flags: GetBuildings accepts any overlap with the requested value. Nowhere
  // keeps the building out of IsBuildingOfTypeUnlocked.
  foundation::BuildingAvailability Availability() const { return _availability; }
  // Default false.
  bool IsLimitedBuilding() const { return _isLimitedBuilding; }
  // Currency::Invalid() when the node has no "constructionCost", which keeps a missing cost apart
  // from a cost of zero.
  const Currency& BaseConstructionCost() const { return _baseConstructionCost; }
  // Default 0, so a missing key and an explicit zero look the same here, unlike the normal cost.
  int64_t BaseConstructionInstantGoldCost() const { return _baseConstructionInstantGoldCost; }

  // Returned by value because it is a fresh product of the base cost and the current multiplier;
  // ask again rather than keeping it if the multipliers may have changed.
  Currency ConstructionCost() const;
  int64_t ConstructionInstantGoldCost() const;
  Currency ConstructionReward() const;

  // Not virtual: the type name and the full name are both built on it, and a kind varies its
  // wording by overriding LocalizedTypeName instead.
  foundation::LocalizedString LocalizedName() const;
  virtual foundation::LocalizedString LocalizedTypeName(bool isPlural) const;
  foundation::LocalizedString LocalizedFullName(std::optional<foundation::AnimalAge> age,
                                                std::optional<foundation::AnimalGender> gender) const;

  // Unlocked with no unlock levels or from the first one on.
  bool IsUnlocked(int32_t playerLevel) const;
  // While locked the first unlock level, else the first one above the level; NoUnlockLevel when
  // there is none.
  int32_t GetNextUnlockLevel(int32_t playerLevel) const;

  // Dereferences without a check, which holds because the constructor takes a reference.
  const MultiplierProperties& Multipliers() const { return *_multipliers; }

 protected:
  // Reads the whole common part from the node. The members below are initialized in the order they
  // are declared, whatever the order in the initializer list, so keep the two in step when adding
  // one.
  TARNBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);

 private:
  // Not owned. The record reads through it whenever a cost or reward is asked for, not just while
  // loading.
  const MultiplierProperties* _multipliers;
  Currency _baseConstructionReward;
  int32_t _constructionDurationSeconds;
  int32_t _demolishDurationSeconds;
  int32_t _constructionCranes;
  // The combined result of the data flag and the surface test, settled once at construction.
  bool _checkForRoad;
  bool _destructible;
  std::string _stringReference;
  int32_t _goldCostAtMax;
  std::vector<int32_t> _unlockLevels;
  std::string _buildingInfoStringReference;
  foundation::BuildingRarity _buildingRarity;
  foundation::BuildingAvailability _availability;
  bool _isLimitedBuilding;
  Currency _baseConstructionCost;
  int64_t _baseConstructionInstantGoldCost;
};

// Shared part of plain and special decorations, which differ in whether they deteriorate.
class BaseDecorationBuildingProperties : public TARNBuildingProperties {
 public:
  // Applies to both decoration kinds, since neither overrides it again.
  bool ShowBuildingPopup() const override { return false; }
  // Default Miscellaneous.
  foundation::DecorationType DecorationType() const { return _decorationType; }

 protected:
  BaseDecorationBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);

 private:
  foundation::DecorationType _decorationType;
};

class DecorationBuildingProperties final : public BaseDecorationBuildingProperties {
 public:
  // Selects the nodes that CreateAll turns into records of this class. It has to match the data;
  // changing it alone leaves the existing nodes unread.
  static constexpr std::string_view PropertiesTypeKey = "decoration";
  DecorationBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : BaseDecorationBuildingProperties(node, multipliers) {}
  static std::vector<std::unique_ptr<DecorationBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                              const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::Decoration; }
};

// What the deterioration module reads of a special decoration.
class IDeteriorationModuleProperties {
 public:
  // Virtual so that a record deleted through this interface is destroyed completely.
  virtual ~IDeteriorationModuleProperties() = default;
  virtual double DeteriorationIntervalSeconds() const = 0;
  // A reference into the implementing record, valid no longer than that record.
  virtual const Currency& RestoreReward() const = 0;
};

// One object serves both as a building record and as the module's view of it, so the module can be
// handed this record directly and depends on nothing else in it. The interface is a second base,
// so convert pointers with the language's casts and never through void*.
class SpecialDecorationBuildingProperties final : public BaseDecorationBuildingProperties,
                                                  public IDeteriorationModuleProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "specialDecoration";
  SpecialDecorationBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);
  static std::vector<std::unique_ptr<SpecialDecorationBuildingProperties>> CreateAll(
      const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::SpecialDecoration; }

  double DeteriorationIntervalSeconds() const override { return _deteriorationIntervalSeconds; }
  // The amount as read from the node; no multiplier is applied here, in contrast to
  // ConstructionReward().
  const Currency& RestoreReward() const override { return _restoreReward; }

 private:
  double _deteriorationIntervalSeconds;
  Currency _restoreReward;
};

// Ties a building to one animal type. BuildingPropertiesList::GetHabitatBuilding searches by that
// type and returns the first match, so a second habitat for the same animal would not be found
// that way.
class HabitatBuildingProperties final : public TARNBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "habitat";
  HabitatBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);
  static std::vector<std::unique_ptr<HabitatBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                           const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::Habitat; }
  // The plural key "habitat_x" with the name (count 2 when plural, else 1).
  foundation::LocalizedString LocalizedTypeName(bool isPlural) const override;

  foundation::AnimalType AnimalType() const { return _animalType; }
  // The food the habitat needs.
  foundation::CurrencyType NeedsType() const { return _needsType; }
  // Default Land.
  foundation::HabitatFenceType HabitatFenceType() const { return _habitatFenceType; }
  // Names the species, separately from StringReference(), which names the building.
  const std::string& SpeciesStringReference() const { return _speciesStringReference; }
  const std::string& AnimalTemplateIdentifier() const { return _animalTemplateIdentifier; }
  // Owned by value, so pointers to single levels stay good as long as this record does.
  const std::vector<HabitatBuildingLevelProperties>& LevelPropertiesList() const { return _levelPropertiesList; }
  const std::vector<HabitatBuildingObjectProperties>& ObjectPropertiesList() const { return _objectPropertiesList; }

 private:
  foundation::AnimalType _animalType;
  foundation::CurrencyType _needsType;
  foundation::HabitatFenceType _habitatFenceType;
  std::string _speciesStringReference;
  std::string _animalTemplateIdentifier;
  std::vector<HabitatBuildingLevelProperties> _levelPropertiesList;
  std::vector<HabitatBuildingObjectProperties> _objectPropertiesList;
};

// Adds no data of its own; the class exists to give the kind its own type, key and multiplier
// lookup.
class BreedingCenterBuildingProperties final : public TARNBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "breedingCenter";
  BreedingCenterBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : TARNBuildingProperties(node, multipliers) {}
  static std::vector<std::unique_ptr<BreedingCenterBuildingProperties>> CreateAll(
      const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::BreedingCenter; }
};

// Common base of the commercial, food storage and water storage kinds, which share one level type
// and a staff requirement. The employee lounge and the trash can have levels too, but of other
// types, and so derive from TARNBuildingProperties directly.
class FacilityBuildingProperties : public TARNBuildingProperties {
 public:
  // The time group of the facility's profit, when it has its own.
  virtual std::optional<foundation::EventTimeGroupType> BuildingEventTimeGroupType() const { return std::nullopt; }

  const std::vector<FacilityBuildingLevelProperties>& LevelPropertiesList() const { return _levelPropertiesList; }
  int32_t EmployeesNeeded() const { return _employeesNeeded; }
  // Any level stacks more than one profit.
  bool HasIncreasedStackAmount() const;

 protected:
  // kind is passed on to the level records and is not stored here, so a derived class must pass
  // the same value that its BuildingType() returns. If they differ, levels and building would be
  // treated as different kinds.
  FacilityBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers,
                             foundation::BuildingType kind);

 private:
  std::vector<FacilityBuildingLevelProperties> _levelPropertiesList;
  int32_t _employeesNeeded;
};

class CommercialBuildingProperties final : public FacilityBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "commercial";
  CommercialBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : FacilityBuildingProperties(node, multipliers, foundation::BuildingType::Commercial) {}
  static std::vector<std::unique_ptr<CommercialBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                              const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::Commercial; }
};

// The one facility in this header with a time group of its own, chosen from the food it produces.
class FoodStorageBuildingProperties final : public FacilityBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "foodStorage";
  FoodStorageBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : FacilityBuildingProperties(node, multipliers, foundation::BuildingType::FoodStorage) {}
  static std::vector<std::unique_ptr<FoodStorageBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                               const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::FoodStorage; }

  // The type of the first currency the first level produces; Unknown without levels.
  foundation::CurrencyType NeedsType() const;
  // Empty when NeedsType() is not vegetables, meat or fish.
  std::optional<foundation::EventTimeGroupType> BuildingEventTimeGroupType() const override;
};

class WaterStorageBuildingProperties final : public FacilityBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "waterStorage";
  WaterStorageBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : FacilityBuildingProperties(node, multipliers, foundation::BuildingType::WaterStorage) {}
  static std::vector<std::unique_ptr<WaterStorageBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                                const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::WaterStorage; }
};

// Not a facility: it has no EmployeesNeeded() and no time group, and code that handles
// FacilityBuildingProperties will not see it.
class EmployeeLoungeBuildingProperties final : public TARNBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "employeeLounge";
  EmployeeLoungeBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);
  static std::vector<std::unique_ptr<EmployeeLoungeBuildingProperties>> CreateAll(
      const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::EmployeeLounge; }
  const std::vector<EmployeeLoungeBuildingLevelProperties>& LevelPropertiesList() const { return _levelPropertiesList; }

 private:
  std::vector<EmployeeLoungeBuildingLevelProperties> _levelPropertiesList;
};

class TrashCanBuildingProperties final : public TARNBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "trashCan";
  TrashCanBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers);
  static std::vector<std::unique_ptr<TrashCanBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                            const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::TrashCan; }
  const std::vector<TrashCanBuildingLevelProperties>& LevelPropertiesList() const { return _levelPropertiesList; }

 private:
  std::vector<TrashCanBuildingLevelProperties> _levelPropertiesList;
};

// Like the breeding center, it has the common building data and nothing more.
class MovieTheaterBuildingProperties final : public TARNBuildingProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "movieTheater";
  MovieTheaterBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
      : TARNBuildingProperties(node, multipliers) {}
  static std::vector<std::unique_ptr<MovieTheaterBuildingProperties>> CreateAll(const IPropertyDictionaryRoot& root,
                                                                                const MultiplierProperties& multipliers);
  foundation::BuildingType BuildingType() const override { return foundation::BuildingType::MovieTheater; }
};

}  // namespace fernwake::app
