/*
 * Reads reward items from balance nodes and turns raw chances into rounded shares of a total. The
 * building, currency and card kinds add their own keys to a common base, and one template collects
 * an owner's nested nodes for each kind. IsChanceItem tests the current share, so its answer can
 * change after UpdateVisualChance.
 */
#include "app/records/reward_item_properties.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fernwake::app {

namespace {

// T must offer a PropertiesTypeKey and a constructor that takes a node.
template <class T>
std::vector<T> Nested(const IPropertyDictionary& owner) {
  return owner.GetAllNestedPropertyDictionariesWithType(T::PropertiesTypeKey,
                                                        [](const IPropertyDictionary& node) { return T(node); });
}

}  // namespace

RewardItemProperties::RewardItemProperties(const IPropertyDictionary& node)
    : _key(node.BaseKey()),
      _isEnabled(node.GetProperty<bool>("isEnabled")),
      _chance(node.GetProperty<float>("chance")),
      _minAmount(node.GetProperty<int32_t>("minAmount")),
      _maxAmount(node.GetProperty<int32_t>("maxAmount")),
      _actualChance(_chance) {}

bool RewardItemProperties::ApproximatelyEqual(float a, float b) {
  // The floor of 1 gives small values a fixed tolerance of 1e-6; for larger ones it grows, to
  // about 5e-5 at 50.
  const float scale = std::max({std::fabs(a), std::fabs(b), 1.0f});
  return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

bool RewardItemProperties::IsChanceItem() const { return !ApproximatelyEqual(1.0f, _actualChance); }

// Starts from _chance, so repeated calls do not compound. A chance of 1 in a total of 3 becomes
// 0.33; a share of 0.996 becomes 1, and IsChanceItem then answers false. The total is a divisor
// and must not be zero.
void RewardItemProperties::UpdateVisualChance(float totalChance) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  _actualChance = std::nearbyint(_chance / totalChance * 100.0f) / 100.0f;
}

RewardBuildingItemProperties::RewardBuildingItemProperties(const IPropertyDictionary& node)
    : RewardItemProperties(node),
      _buildingRarity(node.GetProperty<foundation::BuildingRarity>("buildingRarity")),
      _buildingType(node.GetProperty<foundation::BuildingType>("buildingType")) {}

std::vector<RewardBuildingItemProperties> RewardBuildingItemProperties::CreateAllNested(
    const IPropertyDictionary& owner) {
  return Nested<RewardBuildingItemProperties>(owner);
}

RewardCurrencyItemProperties::RewardCurrencyItemProperties(const IPropertyDictionary& node)
    : RewardItemProperties(node),
      _minDiversityAmount(node.GetOptionalProperty<int32_t>("minDiversityAmount", 1)),
      _maxDiversityAmount(node.GetOptionalProperty<int32_t>("maxDiversityAmount", 1)) {}

std::vector<RewardCurrencyItemProperties> RewardCurrencyItemProperties::CreateAllNested(
    const IPropertyDictionary& owner) {
  return Nested<RewardCurrencyItemProperties>(owner);
}

// Builds on the currency item, so the diversity amounts and their default of 1 apply here too.
RewardCardItemProperties::RewardCardItemProperties(const IPropertyDictionary& node)
    : RewardCurrencyItemProperties(node),
      _animalRarity(node.GetProperty<foundation::AnimalRarity>("animalRarity")) {}

std::vector<RewardCardItemProperties> RewardCardItemProperties::CreateAllNested(const IPropertyDictionary& owner) {
  return Nested<RewardCardItemProperties>(owner);
}

}  // namespace fernwake::app
