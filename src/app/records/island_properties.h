#pragma once
// The balance records of the islands ("island" nodes): the id and the unlock prices.

#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class IslandProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "island";

  explicit IslandProperties(const IPropertyDictionary& node);
  static std::vector<IslandProperties> CreateAll(const IPropertyDictionaryRoot& root);

  foundation::IslandId IslandId() const { return _islandId; }
  // "unlockCostCash" as Cash, "unlockCostGold" as Gold.
  const Currency& CashCost() const { return _cashCost; }
  const Currency& GoldCost() const { return _goldCost; }

 private:
  foundation::IslandId _islandId;
  Currency _cashCost;
  Currency _goldCost;
};

class IslandPropertiesList {
 public:
  explicit IslandPropertiesList(const IPropertyDictionaryRoot& root);

  const std::vector<IslandProperties>& All() const { return _islands; }
  // The first record of that id, or nullptr.
  const IslandProperties* GetProperties(foundation::IslandId id) const;

 private:
  std::vector<IslandProperties> _islands;
};

}  // namespace fernwake::app
