/*
 * Turns the balance's "island" nodes into records and looks them up by id. CreateAll builds one
 * record per node, and the list keeps the resulting vector for as long as it lives.
 */
#include "app/records/island_properties.h"

namespace fernwake::app {

IslandProperties::IslandProperties(const IPropertyDictionary& node)
    : _islandId(node.GetProperty<foundation::IslandId>("islandId")),
      _cashCost(Currency::CashCurrency(node.GetProperty<int64_t>("unlockCostCash"))),
      _goldCost(Currency::GoldCurrency(node.GetProperty<int64_t>("unlockCostGold"))) {}

std::vector<IslandProperties> IslandProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return IslandProperties(node); });
}

IslandPropertiesList::IslandPropertiesList(const IPropertyDictionaryRoot& root)
    : _islands(IslandProperties::CreateAll(root)) {}

// Scans from the front, so a later record with a duplicate id is never returned. The pointer
// refers into the list's own vector: it must not outlive the list, and callers must check it for
// nullptr.
const IslandProperties* IslandPropertiesList::GetProperties(foundation::IslandId id) const {
  for (const IslandProperties& island : _islands) {
    if (island.IslandId() == id) return &island;
  }
  return nullptr;
}

}  // namespace fernwake::app
