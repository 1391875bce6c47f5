#pragma once
// Balance records of the content packs: themed bundles of animals, buildings, walkers and
// currencies that live events sell, the premium shop lists and deep links open. A pack ("contentPack"
// record) has variants ("contentPackVariant" children: regular, discounted, hidden), each with its
// store products, currency prices and reward.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"
#include "app/records/walker_properties.h"
#include "app/rewards/reward.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class ContentPackVariantProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "contentPackVariant";

  // The reward is "currencies", the known buildings of "buildings" (unknown keys are logged and
  // skipped) and, for every flag of "walkerUnlockType" in flag order, the walkers unlocked by it.
  ContentPackVariantProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings,
                               const WalkerPropertiesList& walkers);
  static std::vector<ContentPackVariantProperties> CreateAllNested(const IPropertyDictionary& node,
                                                                   const BuildingPropertiesList& buildings,
                                                                   const WalkerPropertiesList& walkers);

  const std::string& FullBaseKey() const { return _fullBaseKey; }
  // "iap": empty when the variant is not sold for real money.
  const std::string& IAPGameProductName() const { return _iapGameProductName; }
  const std::string& FullPriceIAPGameProductName() const { return _fullPriceIAPGameProductName; }
  // The invalid currency when the variant is not sold for game currency.
  const Currency& CurrencyCost() const { return _currencyCost; }
  const Currency& DiscountedCurrencyCost() const { return _discountedCurrencyCost; }
  // Default 1.
  int32_t LargeFramesAmount() const { return _largeFramesAmount; }
  bool IsHiddenVariant() const { return _isHiddenVariant; }
  const app::Reward& Reward() const { return _reward; }

 private:
  std::string _fullBaseKey;
  std::string _iapGameProductName;
  std::string _fullPriceIAPGameProductName;
  Currency _currencyCost;
  Currency _discountedCurrencyCost;
  int32_t _largeFramesAmount;
  bool _isHiddenVariant;
  app::Reward _reward;
};

class ContentPackProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "contentPack";
  using VariantPredicate = std::function<bool(const ContentPackVariantProperties&)>;

  ContentPackProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings,
                        const WalkerPropertiesList& walkers);
  static std::vector<ContentPackProperties> CreateAll(const IPropertyDictionaryRoot& root,
                                                      const BuildingPropertiesList& buildings,
                                                      const WalkerPropertiesList& walkers);

  const std::string& FullBaseKey() const { return _fullBaseKey; }
  foundation::ContentPackType ContentPackEventType() const { return _contentPackEventType; }
  // Sold only while its event runs.
  bool IsExclusive() const { return _isExclusive; }
  bool AvailableInPremiumShop() const { return _availableInPremiumShop; }
  const std::vector<ContentPackVariantProperties>& ContentPackVariants() const { return _contentPackVariants; }

  // The first matching variant; false and nullptr when none matches.
  bool TryGetContentPackVariant(const VariantPredicate& predicate, const ContentPackVariantProperties*& variant) const;

 private:
  std::string _fullBaseKey;
  foundation::ContentPackType _contentPackEventType;
  bool _isExclusive;
  bool _availableInPremiumShop;
  std::vector<ContentPackVariantProperties> _contentPackVariants;
};

class ContentPacksProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "contentPacks";

  ContentPacksProperties(const IPropertyDictionaryRoot& root, const BuildingPropertiesList& buildings,
                         const WalkerPropertiesList& walkers);

  // BuildingType names and "Card": the order of the reward frames of each rarity.
  const std::vector<std::string>& ContentSorting() const { return _contentSorting; }
  const std::vector<ContentPackProperties>& ContentPacks() const { return _contentPacks; }

  // The first pack of that full base key, or nullptr.
  const ContentPackProperties* GetProperties(std::string_view fullBaseKey) const;
  // The first matching variant over the packs in order and their variants in order, or nullptr.
  const ContentPackVariantProperties* GetContentPackVariant(
      const ContentPackProperties::VariantPredicate& predicate) const;

 private:
  std::vector<std::string> _contentSorting;
  std::vector<ContentPackProperties> _contentPacks;
};

}  // namespace fernwake::app
