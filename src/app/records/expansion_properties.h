#pragma once
// The balance records of land expansions ("expansion" nodes): what a block costs and how long it
// takes to open, by how many blocks were bought before it. Their order in the balance data is the
// order of the purchases they price.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/properties/property_dictionary.h"

namespace fernwake::app {

class ExpansionProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "expansion";

  // All four keys are required.
  explicit ExpansionProperties(const IPropertyDictionary& node);
  // Every "expansion" node, in the order of the balance data.
  static std::vector<ExpansionProperties> CreateAll(const IPropertyDictionaryRoot& root);

  // Prices of a block fully covered by land, before multipliers.
  int64_t CashCost() const { return _cashCost; }
  int32_t ShovelCost() const { return _shovelCost; }
  // The zoo level needed to buy with cash and shovels; 0 for none.
  int32_t AppealLevelRequired() const { return _appealLevelRequired; }
  // The opening timer, before event discounts.
  int32_t UnlockTimeSeconds() const { return _unlockTimeSeconds; }

 private:
  int64_t _cashCost;
  int32_t _shovelCost;
  int32_t _appealLevelRequired;
  int32_t _unlockTimeSeconds;
};

// The ordered list of expansion records. A balance without any is logged as an error: no price
// can be found then, and no block can be bought.
class ExpansionRequirementProperties {
 public:
  explicit ExpansionRequirementProperties(const IPropertyDictionaryRoot& root);

  const std::vector<ExpansionProperties>& AllExpansionProperties() const { return _allExpansionProperties; }

 private:
  std::vector<ExpansionProperties> _allExpansionProperties;
};

}  // namespace fernwake::app
