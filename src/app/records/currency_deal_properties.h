#pragma once
// Balance records of the currency deals the get-more popup offers: one "currencyDeal" record per
// currency that can be traded for, holding its "currencyDealOption" children in balance order.

#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

class CurrencyDealOptionProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "currencyDealOption";

  explicit CurrencyDealOptionProperties(const IPropertyDictionary& node);

  const Currency& Cost() const { return _cost; }
  const Currency& Profit() const { return _profit; }
  foundation::CurrencyDealOptionType DealType() const { return _dealType; }

 private:
  Currency _cost;
  Currency _profit;
  foundation::CurrencyDealOptionType _dealType;
};

class CurrencyDealProperties {
 public:
  static constexpr std::string_view PropertiesTypeKey = "currencyDeal";

  explicit CurrencyDealProperties(const IPropertyDictionary& node);
  static std::vector<CurrencyDealProperties> CreateAll(const IPropertyDictionaryRoot& root);

  const std::string& BaseKey() const { return _baseKey; }
  // The currency the deal gets more of.
  const std::string& CurrencyName() const { return _currencyName; }
  const std::vector<CurrencyDealOptionProperties>& DealOptions() const { return _dealOptions; }

 private:
  std::string _baseKey;
  std::string _currencyName;
  std::vector<CurrencyDealOptionProperties> _dealOptions;
};

}  // namespace fernwake::app
