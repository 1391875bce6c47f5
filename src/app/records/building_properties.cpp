/*
 * Loads the balance data of each building kind from property nodes and answers questions about
 * price, reward, unlocking and naming from it. Each static CreateAll goes through the All helper,
 * which passes that class's PropertiesTypeKey to the shared record loader. A constructor fills the
 * common part first and the fields of its own kind afterwards. Prices and the construction reward
 * are worked out at the moment of the call from the stored base value and the MultiplierProperties
 * the record points to, so no multiplied amount is cached in the record.
 */
#include "app/records/building_properties.h"

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"

namespace fernwake::app {

using foundation::BuildingAction;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::EventTimeGroupType;
using foundation::LocalizedString;
using foundation::Localization;
using foundation::RewardType;
using foundation::SurfaceType;

namespace {

// True for a surface that consists of land alone; one that mixes land with something else is not
// contained in the mask and gives false. None is ruled out before Contains is asked, so a record
// without a surface is not treated as a land building, however Contains judges an empty value.
bool MayNotStandOnWater(SurfaceType surface) {
  return surface != SurfaceType::None && foundation::EnumExtensions::Contains(SurfaceType::AnyTypeOfLand, surface);
}

// Shared body of the CreateAll methods. T has to declare a static PropertiesTypeKey. The returned
// vector owns the records, so the caller must keep it, or move the pointers on, for as long as it
// uses them.
template <class T>
std::vector<std::unique_ptr<T>> All(const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return records_detail::CreateAllOwned<T>(root, T::PropertiesTypeKey, multipliers);
}

}  // namespace

// GridTileProperties is built first, so SurfaceType() in the _checkForRoad initializer can read a
// surface that is already loaded; the name means the inherited accessor there, not the enum. A
// land-only building with "checkForRoad" absent gets true, while one on a water surface gets false
// even if the node says true. Keys read with GetOptionalProperty fall back to the value beside
// them; those read with GetProperty name no fallback. The address of multipliers is kept, so a
// temporary must not be passed.
TARNBuildingProperties::TARNBuildingProperties(const IPropertyDictionary& node, const MultiplierProperties& multipliers)
    : GridTileProperties(node),
      _multipliers(&multipliers),
      _baseConstructionReward(node.GetOptionalProperty<Currency>("constructionReward", Currency::Invalid())),
      _constructionDurationSeconds(node.GetProperty<int32_t>("constructionDurationSeconds")),
      _demolishDurationSeconds(node.GetProperty<int32_t>("demolishDurationSeconds")),
      _constructionCranes(node.GetOptionalProperty<int32_t>("constructionCranes", 1)),
      _checkForRoad(node.GetOptionalProperty<bool>("checkForRoad", true) && MayNotStandOnWater(SurfaceType())),
      _destructible(node.GetOptionalProperty<bool>("destructible", true)),
      _stringReference(node.GetProperty<std::string>("stringReference")),
      _goldCostAtMax(node.GetOptionalProperty<int32_t>("goldCostAtMax", 0)),
      _unlockLevels(node.GetOptionalPropertyList<int32_t>("unlocks")),
      _buildingInfoStringReference(node.GetOptionalProperty<std::string>("buildingInfoStringReference", std::string())),
      _buildingRarity(node.GetProperty<foundation::BuildingRarity>("buildingRarity")),
      _availability(node.GetProperty<foundation::BuildingAvailability>("availability")),
      _isLimitedBuilding(node.GetOptionalProperty<bool>("isLimitedBuilding", false)),
      _baseConstructionCost(node.GetOptionalProperty<Currency>("constructionCost", Currency::Invalid())),
      _baseConstructionInstantGoldCost(node.GetOptionalProperty<int64_t>("constructionInstantGold", int64_t{0})) {}

// The multiplier is looked up by kind, action and the currency of the base cost, so two kinds with
// the same base cost can end up with different prices. BuildingType() is virtual and supplies the
// concrete kind.
Currency TARNBuildingProperties::ConstructionCost() const {
  return _baseConstructionCost * _multipliers->GetBuildingMultiplier(BuildingType(), BuildingAction::StartConstruction,
                                                                     _baseConstructionCost.ToCurrencyType());
}

// Uses its own action, StartConstructionInstant, so the instant price can be scaled apart from the
// normal one. The result is rounded to a whole number of gold: a base of 25 with a multiplier of
// 0.75 is 18.75 and becomes 19.
int64_t TARNBuildingProperties::ConstructionInstantGoldCost() const {
  return Currency::Multiply(
      _baseConstructionInstantGoldCost,
      _multipliers->GetBuildingMultiplier(BuildingType(), BuildingAction::StartConstructionInstant, CurrencyType::Gold),
      foundation::RoundingMethod::Nearest);
}

// Unlike the two costs, the reward multiplier is chosen by reward type and currency without the
// building kind, so it is shared by all kinds that pay out in the same currency.
Currency TARNBuildingProperties::ConstructionReward() const {
  return _baseConstructionReward * _multipliers->GetRewardMultiplier(RewardType::BuildingCompleteConstruction,
                                                                     _baseConstructionReward.ToCurrencyType());
}

LocalizedString TARNBuildingProperties::LocalizedName() const { return Localization::Key(_stringReference); }

// The base version has no separate plural wording and returns the plain name for both values of
// the flag; HabitatBuildingProperties overrides it.
LocalizedString TARNBuildingProperties::LocalizedTypeName(bool /*isPlural*/) const { return LocalizedName(); }

// Puts the building name into a wording chosen by age and gender. Either may be left out; the
// choice of wording is up to AnimalAgeGenderLocalization.
LocalizedString TARNBuildingProperties::LocalizedFullName(std::optional<foundation::AnimalAge> age,
                                                          std::optional<foundation::AnimalGender> gender) const {
  LocalizedString wording = foundation::EnumExtensions::AnimalAgeGenderLocalization(age, gender);
  // No wording for this combination means the plain name is the full name, so Format is not called
  // with an empty pattern.
  if (!wording) return LocalizedName();
  return Localization::Format(wording, {LocalizedName()});
}

// Compares with the first entry alone, so the list has to start with its lowest level. With
// unlocks 5, 12 and 20, level 4 is locked and level 5 is unlocked; the later entries do not matter
// here.
bool TARNBuildingProperties::IsUnlocked(int32_t playerLevel) const {
  return _unlockLevels.empty() || playerLevel >= _unlockLevels.front();
}

// With unlocks 5, 12 and 20, level 3 gives 5, level 5 gives 12, level 12 gives 20 and level 20
// gives NoUnlockLevel. The list is not sorted here, so these answers rely on the data being in
// ascending order.
int32_t TARNBuildingProperties::GetNextUnlockLevel(int32_t playerLevel) const {
  if (_unlockLevels.empty()) return NoUnlockLevel;
  if (!IsUnlocked(playerLevel)) return _unlockLevels.front();
  for (int32_t level : _unlockLevels) {
    // Strictly greater, so a level already reached is passed over, and so are its duplicates: 5,
    // 5, 9 at level 5 gives 9.
    if (level > playerLevel) return level;
  }
  return NoUnlockLevel;
}

BaseDecorationBuildingProperties::BaseDecorationBuildingProperties(const IPropertyDictionary& node,
                                                                   const MultiplierProperties& multipliers)
    : TARNBuildingProperties(node, multipliers),
      _decorationType(node.GetOptionalProperty<foundation::DecorationType>("decorationType",
                                                                           foundation::DecorationType::Miscellaneous)) {}

std::vector<std::unique_ptr<DecorationBuildingProperties>> DecorationBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<DecorationBuildingProperties>(root, multipliers);
}

// Both keys are read without a fallback, unlike "decorationType" in the base class.
SpecialDecorationBuildingProperties::SpecialDecorationBuildingProperties(const IPropertyDictionary& node,
                                                                         const MultiplierProperties& multipliers)
    : BaseDecorationBuildingProperties(node, multipliers),
      _deteriorationIntervalSeconds(node.GetProperty<double>("deteriorationIntervalSeconds")),
      _restoreReward(node.GetProperty<Currency>("restoreReward")) {}

std::vector<std::unique_ptr<SpecialDecorationBuildingProperties>> SpecialDecorationBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<SpecialDecorationBuildingProperties>(root, multipliers);
}

// The levels and objects are nested under the same node as the habitat, so they are built from
// node and held by value in this record. Note that _animalTemplateIdentifier is filled from the
// key "animalPrefabIdentifier"; renaming the field must not change the key.
HabitatBuildingProperties::HabitatBuildingProperties(const IPropertyDictionary& node,
                                                     const MultiplierProperties& multipliers)
    : TARNBuildingProperties(node, multipliers),
      _animalType(node.GetProperty<foundation::AnimalType>("animalType")),
      _needsType(node.GetProperty<CurrencyType>("needsType")),
      _habitatFenceType(node.GetOptionalProperty<foundation::HabitatFenceType>("habitatFenceType",
                                                                               foundation::HabitatFenceType::Land)),
      _speciesStringReference(node.GetProperty<std::string>("speciesStringReference")),
      _animalTemplateIdentifier(node.GetProperty<std::string>("animalPrefabIdentifier")),
      _levelPropertiesList(HabitatBuildingLevelProperties::CreateAllNested(node)),
      _objectPropertiesList(HabitatBuildingObjectProperties::CreateAllNested(node)) {}

std::vector<std::unique_ptr<HabitatBuildingProperties>> HabitatBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<HabitatBuildingProperties>(root, multipliers);
}

// The flag is turned into a sample count, 2 or 1, because PluralKey picks the wording by number.
// The count itself is not passed to Format; only the building name is.
LocalizedString HabitatBuildingProperties::LocalizedTypeName(bool isPlural) const {
  return Localization::Format(Localization::PluralKey("habitat_x", isPlural ? 2 : 1), {LocalizedName()});
}

std::vector<std::unique_ptr<BreedingCenterBuildingProperties>> BreedingCenterBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<BreedingCenterBuildingProperties>(root, multipliers);
}

// The kind arrives as an argument because the levels are built while this base constructor runs.
// At that point BuildingType() is still pure virtual and cannot reach the override in the derived
// class.
FacilityBuildingProperties::FacilityBuildingProperties(const IPropertyDictionary& node,
                                                       const MultiplierProperties& multipliers, foundation::BuildingType kind)
    : TARNBuildingProperties(node, multipliers),
      _levelPropertiesList(FacilityBuildingLevelProperties::CreateAllNested(node, kind, multipliers)),
      _employeesNeeded(node.GetProperty<int32_t>("employeesNeeded")) {}

// Stops at the first level that qualifies: stack limits of 1, 1 and 3 give true, limits of 1
// throughout give false, and so does an empty level list.
bool FacilityBuildingProperties::HasIncreasedStackAmount() const {
  for (const FacilityBuildingLevelProperties& level : _levelPropertiesList) {
    if (level.ProfitMaxStacks() > 1) return true;
  }
  return false;
}

std::vector<std::unique_ptr<CommercialBuildingProperties>> CommercialBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<CommercialBuildingProperties>(root, multipliers);
}

std::vector<std::unique_ptr<FoodStorageBuildingProperties>> FoodStorageBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<FoodStorageBuildingProperties>(root, multipliers);
}

CurrencyType FoodStorageBuildingProperties::NeedsType() const {
  // front() on an empty vector is undefined behaviour, so this check has to come before the next
  // line.
  if (LevelPropertiesList().empty()) return CurrencyType::Unknown;
  // Later levels and any further currencies of the profit are ignored, so the storage is classed
  // by what its first level yields first.
  return LevelPropertiesList().front().ProfitPerStack().GetCurrency(0).ToCurrencyType();
}

// Derived from NeedsType() rather than from a key of its own, so changing the first level's profit
// currency in the data also moves the storage to another time group.
std::optional<EventTimeGroupType> FoodStorageBuildingProperties::BuildingEventTimeGroupType() const {
  switch (NeedsType()) {
    case CurrencyType::FoodVegetables: return EventTimeGroupType::FoodStorageVegetablesProfit;
    case CurrencyType::FoodMeat: return EventTimeGroupType::FoodStorageMeatProfit;
    case CurrencyType::FoodFish: return EventTimeGroupType::FoodStorageFishProfit;
    // Also covers Unknown, so a storage without levels has no time group.
    default: return std::nullopt;
  }
}

std::vector<std::unique_ptr<WaterStorageBuildingProperties>> WaterStorageBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<WaterStorageBuildingProperties>(root, multipliers);
}

// The kind is spelled out for the same reason as in FacilityBuildingProperties: the level records
// need it during construction. It has to agree with what BuildingType() returns.
EmployeeLoungeBuildingProperties::EmployeeLoungeBuildingProperties(const IPropertyDictionary& node,
                                                                   const MultiplierProperties& multipliers)
    : TARNBuildingProperties(node, multipliers),
      _levelPropertiesList(
          EmployeeLoungeBuildingLevelProperties::CreateAllNested(node, foundation::BuildingType::EmployeeLounge, multipliers)) {}

std::vector<std::unique_ptr<EmployeeLoungeBuildingProperties>> EmployeeLoungeBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<EmployeeLoungeBuildingProperties>(root, multipliers);
}

TrashCanBuildingProperties::TrashCanBuildingProperties(const IPropertyDictionary& node,
                                                       const MultiplierProperties& multipliers)
    : TARNBuildingProperties(node, multipliers),
      _levelPropertiesList(TrashCanBuildingLevelProperties::CreateAllNested(node, foundation::BuildingType::TrashCan, multipliers)) {}

std::vector<std::unique_ptr<TrashCanBuildingProperties>> TrashCanBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<TrashCanBuildingProperties>(root, multipliers);
}

std::vector<std::unique_ptr<MovieTheaterBuildingProperties>> MovieTheaterBuildingProperties::CreateAll(
    const IPropertyDictionaryRoot& root, const MultiplierProperties& multipliers) {
  return All<MovieTheaterBuildingProperties>(root, multipliers);
}

}  // namespace fernwake::app
