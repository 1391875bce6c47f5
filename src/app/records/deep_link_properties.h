#pragma once
// Balance records of the links that open the app from outside: a "deepLinkReward" record grants its
// currencies and buildings for a code given once per save; a "deepLinkContentPack" record opens the
// offer of a content pack, or of one of its variants. Both are off unless "enabled" says otherwise.

#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "app/records/building_properties_list.h"

namespace fernwake::app {

class DeepLinkRewardProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "deepLinkReward";

  // Unknown building keys are logged and skipped.
  DeepLinkRewardProperties(const IPropertyDictionary& node, const BuildingPropertiesList& buildings);
  // Every record, in file order.
  static std::vector<DeepLinkRewardProperties> CreateAll(const IPropertyDictionaryRoot& root,
                                                         const BuildingPropertiesList& buildings);

  // The code a link carries, compared exactly.
  const std::string& Identifier() const { return _identifier; }
  const Currencies& Reward() const { return _reward; }
  const std::vector<const TARNBuildingProperties*>& Buildings() const { return _buildings; }
  bool Enabled() const { return _enabled; }

 private:
  std::string _identifier;
  Currencies _reward;
  std::vector<const TARNBuildingProperties*> _buildings;
  bool _enabled;
};

class DeepLinkContentPackProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "deepLinkContentPack";

  explicit DeepLinkContentPackProperties(const IPropertyDictionary& node);
  static std::vector<DeepLinkContentPackProperties> CreateAll(const IPropertyDictionaryRoot& root);

  const std::string& Identifier() const { return _identifier; }
  // The full key of a content pack or of one of its variants.
  const std::string& ContentPackIdentifier() const { return _contentPackIdentifier; }
  bool Enabled() const { return _enabled; }

 private:
  std::string _identifier;
  std::string _contentPackIdentifier;
  bool _enabled;
};

}  // namespace fernwake::app
