/*
 * Reads the currency records: the base constructor takes the fields shared by them, then the card
 * constructor adds those of an animal card from the same node.
 */
#include "app/records/card_properties.h"

namespace fernwake::app {

namespace {

// The tag must match exactly; another tag ends up as Unknown just like a missing one, and nothing
// is logged.
foundation::CurrencyCategory CategoryOf(const std::optional<std::string>& type) {
  if (type && *type == CardProperties::PropertiesTypeKey) return foundation::CurrencyCategory::Card;
  return foundation::CurrencyCategory::Unknown;
}

}  // namespace

BaseCurrencyProperties::BaseCurrencyProperties(const IPropertyDictionary& node)
    : _baseKey(node.BaseKey()),
      _category(CategoryOf(node.Type())),
      _stringReference(node.GetProperty<std::string>("stringReference")) {}

// Only the availability has a default; the other card fields are read as required values, so a new
// one added this way must be present in each card record.
CardProperties::CardProperties(const IPropertyDictionary& node)
    : BaseCurrencyProperties(node),
      _animalType(node.GetProperty<foundation::AnimalType>("animalType")),
      _unlockLevel(node.GetProperty<int32_t>("unlockLevel")),
      _purchaseCosts(node.GetPropertyList<Currency>("purchaseCosts")),
      _sellValue(node.GetProperty<Currency>("sellValue")),
      _availabilityType(node.GetOptionalProperty<foundation::AnimalCardAvailabilityType>(
          "availabilityType", foundation::AnimalCardAvailabilityType::AlwaysAvailable)) {}

std::vector<CardProperties> CardProperties::CreateAll(const IPropertyDictionaryRoot& root) {
  return root.GetPropertyDictionariesWithType(PropertiesTypeKey,
                                              [](const IPropertyDictionary& node) { return CardProperties(node); });
}

}  // namespace fernwake::app
