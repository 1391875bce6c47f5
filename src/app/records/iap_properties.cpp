/*
 * Reads the currency shop's offers and combined deals from the balance. Each group record turns
 * its tagged child nodes into offers, and every offer reads the common identifier and enabled flag
 * through the shared base before its own fields. Groups can be built from a node or from the root,
 * where a missing group gives an empty list.
 */
#include "app/records/iap_properties.h"

namespace fernwake::app {

IapBaseProperties::IapBaseProperties(const IPropertyDictionary& node)
    : _identifier(node.GetProperty<std::string>("identifier")), _enabled(node.GetProperty<bool>("enabled")) {}

CurrencyIapProperties::CurrencyIapProperties(const IPropertyDictionary& node)
    : IapBaseProperties(node),
      _isDefaultOffer(node.GetProperty<bool>("isDefaultOffer")),
      _iapVisualisationType(node.GetProperty<app::IapVisualisationType>("iapVisualisationType")),
      _iapValueType(node.GetOptionalProperty<app::IapValueType>("iapValueType", app::IapValueType::None)) {
  // Without the key the optional stays unset, which GetBonusCurrencies reports as null.
  if (node.HasProperty("bonusEventCurrencies")) _bonusEventCurrencies = node.GetPropertyList<Currency>("bonusEventCurrencies");
}

CurrencyIapsProperties::CurrencyIapsProperties(const IPropertyDictionary& node)
    : _iapProperties(node.GetAllNestedPropertyDictionariesWithType(
          CurrencyIapProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& child) { return CurrencyIapProperties(child); })) {}

CurrencyIapsProperties::CurrencyIapsProperties(const IPropertyDictionaryRoot& root, std::string_view baseKey) {
  const IPropertyDictionary* node = nullptr;
  // The lookup may fail, so this cannot delegate to the node constructor; it starts empty and
  // takes over a temporary built from the node if there is one.
  if (root.TryGetPropertyDictionary(baseKey, node)) *this = CurrencyIapsProperties(*node);
}

const std::vector<Currency>* CurrencyIapsProperties::GetBonusCurrencies(std::string_view identifier) const {
  for (const CurrencyIapProperties& iap : _iapProperties) {
    if (iap.Identifier() != identifier) continue;
    // The first offer with the identifier settles the answer, even if it has no bonus and a later
    // duplicate does. The pointer leads into this object's own list, so it must not outlive the
    // object or an assignment to it.
    return iap.BonusEventCurrencies() ? &*iap.BonusEventCurrencies() : nullptr;
  }
  return nullptr;
}

CombiDealIapProperties::CombiDealIapProperties(const IPropertyDictionary& node)
    : IapBaseProperties(node),
      _stringReference(node.GetProperty<std::string>("stringReference")),
      _combiDealVisualisationType(node.GetProperty<app::CombiDealVisualisationType>("combiDealVisualisationType")) {}

CombiDealIapsProperties::CombiDealIapsProperties(const IPropertyDictionary& node)
    : _iapProperties(node.GetAllNestedPropertyDictionariesWithType(
          CombiDealIapProperties::PropertiesTypeKey,
          [](const IPropertyDictionary& child) { return CombiDealIapProperties(child); })) {}

CombiDealIapsProperties::CombiDealIapsProperties(const IPropertyDictionaryRoot& root) {
  const IPropertyDictionary* node = nullptr;
  if (root.TryGetPropertyDictionary(PropertiesBaseKey, node)) *this = CombiDealIapsProperties(*node);
}

}  // namespace fernwake::app
