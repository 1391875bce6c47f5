/*
 * Turns balance nodes into deal records in one pass: CreateAll builds a CurrencyDealProperties
 * from every node of its type, and that constructor builds its options from the node's own nested
 * children. The records have no setters, so they stay as they were read.
 */
#include "app/records/currency_deal_properties.h"

namespace fernwake::app {

// All three keys are read without a fallback value, unlike optional keys elsewhere.
CurrencyDealOptionProperties::CurrencyDealOptionProperties(const IPropertyDictionary& node)
    : _cost(node.GetProperty<Currency>("cost")),
      _profit(node.GetProperty<Currency>("profit")),
      _dealType(node.GetProperty<foundation::CurrencyDealOptionType>("dealType")) {}

CurrencyDealProperties::CurrencyDealProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _currencyName(node.GetProperty<std::string>("currencyName")),
      _dealOptions(node.GetAllNestedPropertyDictionariesWithType(
          CurrencyDealOptionProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& child) { return CurrencyDealOptionProperties(child); })) {}

std::vector<CurrencyDealProperties> CurrencyDealProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(
      PropertiesTypeKey, [](const IPropertyDictionary& node) { return CurrencyDealProperties(node); });
}

}  // namespace fernwake::app
