/*
 * Builds the two kinds of deep link record, each from its own node type. Reward records resolve
 * their building keys against the building list while they are read, so that list must be built
 * first; content pack records keep the pack key as a plain string.
 */
#include "app/records/deep_link_properties.h"

namespace fernwake::app {

// The building pointers are not owned, so the records they point to must outlive this one. A node
// without a reward key gets an empty Currencies.
DeepLinkRewardProperties::DeepLinkRewardProperties(const IPropertyDictionary& node,
                                                   const BuildingPropertiesList& buildings)
    : _identifier(node.GetProperty<std::string>("identifier")),
      _reward(node.GetOptionalProperty<Currencies>("reward", Currencies())),
      _buildings(PropertyDictionaryExtensions::GetOptionalBuildingPropertiesList(node, buildings, "buildings")),
      _enabled(node.GetOptionalProperty<bool>("enabled", false)) {}

std::vector<DeepLinkRewardProperties> DeepLinkRewardProperties::CreateAll(const IPropertyDictionaryRoot& root,
                                                                          const BuildingPropertiesList& buildings) {
  // Capturing by reference is enough because the records are built before this call returns.
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [&](const IPropertyDictionary& node) { return DeepLinkRewardProperties(node, buildings); });
}

DeepLinkContentPackProperties::DeepLinkContentPackProperties(const IPropertyDictionary& node)
    : _identifier(node.GetProperty<std::string>("identifier")),
      _contentPackIdentifier(node.GetProperty<std::string>("contentPackIdentifier")),
      _enabled(node.GetOptionalProperty<bool>("enabled", false)) {}

std::vector<DeepLinkContentPackProperties> DeepLinkContentPackProperties::CreateAll(
    const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& node) { return DeepLinkContentPackProperties(node); });
}

}  // namespace fernwake::app
