/*
 * Loads the expansion price table at construction and reports a table without records.
 * ExpansionRequirementProperties fills its list through ExpansionProperties::CreateAll, and
 * nothing changes the list afterwards.
 */
#include "app/records/expansion_properties.h"

#include "host/core/log.h"

namespace fernwake::app {

ExpansionProperties::ExpansionProperties(const IPropertyDictionary& node)
    : _cashCost(node.GetProperty<int64_t>("cashCost")),
      _shovelCost(node.GetProperty<int32_t>("shovelCost")),
      _appealLevelRequired(node.GetProperty<int32_t>("appealLevelRequired")),
      _unlockTimeSeconds(node.GetProperty<int32_t>("unlockTimeSeconds")) {}

std::vector<ExpansionProperties> ExpansionProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return ExpansionProperties(node); });
}

ExpansionRequirementProperties::ExpansionRequirementProperties(const IPropertyDictionaryRoot& root)
    : _allExpansionProperties(ExpansionProperties::CreateAll(root)) {
  // An empty table is only logged and construction goes on. AllExpansionProperties then returns an
  // empty list, so a caller must check the size before it indexes.
  if (_allExpansionProperties.empty()) {
    host::EngineLog::Error(
        "[ExpansionRequirementProperties]: The balance data has no records of type \"expansion\"; no land expansion "
        "can be priced or bought.");
  }
}

}  // namespace fernwake::app
