#pragma once
// Balance records of the currencies the balance defines, and of the animal cards among them: every
// card is a currency of its own, named by the record's base key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class BaseCurrencyProperties {
 public:
  explicit BaseCurrencyProperties(const IPropertyDictionary& node);

  // The currency name.
  const std::string& BaseKey() const { return _baseKey; }
  const std::string& CurrencyName() const { return _baseKey; }
  // From the type tag: none gives Unknown, "card" gives Card.
  foundation::CurrencyCategory Category() const { return _category; }
  const std::string& StringReference() const { return _stringReference; }
  Currency CreateCurrency(int64_t amount) const { return Currency(_baseKey, amount); }

 private:
  std::string _baseKey;
  foundation::CurrencyCategory _category;
  std::string _stringReference;
};

class CardProperties final : public BaseCurrencyProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "card";

  explicit CardProperties(const IPropertyDictionary& node);
  static std::vector<CardProperties> CreateAll(const IPropertyDictionaryRoot& root);

  foundation::AnimalType AnimalType() const { return _animalType; }
  int32_t UnlockLevel() const { return _unlockLevel; }
  // "[Gold,10|Cash,500]": the prices at which a missing card can be bought.
  const std::vector<Currency>& PurchaseCosts() const { return _purchaseCosts; }
  const Currency& SellValue() const { return _sellValue; }
  // Default AlwaysAvailable.
  foundation::AnimalCardAvailabilityType AvailabilityType() const { return _availabilityType; }

 private:
  foundation::AnimalType _animalType;
  int32_t _unlockLevel;
  std::vector<Currency> _purchaseCosts;
  Currency _sellValue;
  foundation::AnimalCardAvailabilityType _availabilityType;
};

}  // namespace fernwake::app
