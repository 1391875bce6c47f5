#pragma once
// The items of a random reward (card pack contents and options, gift shop offers), nested under the
// owner's node: each is enabled or not, has a chance, an amount range and a kind (a building, a
// currency, animal cards). The owner draws among the enabled items by chance.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class RewardItemProperties {
 public:
  virtual ~RewardItemProperties() = default;

  // The item node's base key.
  const std::string& Key() const { return _key; }
  bool IsEnabled() const { return _isEnabled; }
  // The weight as written.
  float Chance() const { return _chance; }
  int32_t MinAmount() const { return _minAmount; }
  int32_t MaxAmount() const { return _maxAmount; }
  // The chance shown to the player; starts as Chance().
  float ActualChance() const { return _actualChance; }

  // False when ActualChance() is 1 within float tolerance: the item is a certain content.
  bool IsChanceItem() const;
  // ActualChance = Chance / total as a whole percentage (halves to even) / 100. The owner calls it
  // for every item when the enabled items' chances do not add up to 1.
  void UpdateVisualChance(float totalChance);

  // |a - b| < max(1e-6 × max(|a|, |b|, 1), 8 × the smallest positive float).
  static bool ApproximatelyEqual(float a, float b);

 protected:
  explicit RewardItemProperties(const IPropertyDictionary& node);

 private:
  std::string _key;
  bool _isEnabled;
  float _chance;
  int32_t _minAmount;
  int32_t _maxAmount;
  float _actualChance;
};

// A building of a rarity and type.
class RewardBuildingItemProperties final : public RewardItemProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "rewardBuildingItem";

  explicit RewardBuildingItemProperties(const IPropertyDictionary& node);
  static std::vector<RewardBuildingItemProperties> CreateAllNested(const IPropertyDictionary& owner);

  foundation::BuildingRarity BuildingRarity() const { return _buildingRarity; }
  foundation::BuildingType BuildingType() const { return _buildingType; }

 private:
  foundation::BuildingRarity _buildingRarity;
  foundation::BuildingType _buildingType;
};

// A number of different currencies of the kind (diversity amounts, both default 1).
class RewardCurrencyItemProperties : public RewardItemProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "rewardCurrencyItem";

  explicit RewardCurrencyItemProperties(const IPropertyDictionary& node);
  static std::vector<RewardCurrencyItemProperties> CreateAllNested(const IPropertyDictionary& owner);

  int32_t MinDiversityAmount() const { return _minDiversityAmount; }
  int32_t MaxDiversityAmount() const { return _maxDiversityAmount; }

 private:
  int32_t _minDiversityAmount;
  int32_t _maxDiversityAmount;
};

// Animal cards of a rarity.
class RewardCardItemProperties final : public RewardCurrencyItemProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "rewardCardItem";

  explicit RewardCardItemProperties(const IPropertyDictionary& node);
  static std::vector<RewardCardItemProperties> CreateAllNested(const IPropertyDictionary& owner);

  foundation::AnimalRarity AnimalRarity() const { return _animalRarity; }

 private:
  foundation::AnimalRarity _animalRarity;
};

}  // namespace fernwake::app
