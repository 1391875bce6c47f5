#pragma once
// The balance of a new game's starting currencies: the Cash amount, the countries where the
// player may double them with a video, and the local A/B tests of the starting Gold and of the
// starting number of cranes. A device's A/B value is kept as invariant text; a stored text that
// does not parse reads as 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/abtests/local_ab_test_properties.h"
#include "app/properties/property_dictionary.h"

namespace fernwake::app {

namespace starting_detail {
// The whole text as a decimal integer (leading and trailing blanks, a leading sign and group
// separators allowed); 0 otherwise.
int64_t ParseInvariantInteger(const std::string& text);
}  // namespace starting_detail

class StartingGoldAbTestProperties final : public LocalAbTestProperties<int64_t> {
 public:
  static constexpr std::string_view PropertiesBaseKey = "startingGoldAbTest";
  using LocalAbTestProperties::LocalAbTestProperties;
  std::string ValueToString(const int64_t& value) const override { return std::to_string(value); }
  int64_t StringToValue(const std::string& text) const override {
    return starting_detail::ParseInvariantInteger(text);
  }
};

class StartingCranesAbTestProperties final : public LocalAbTestProperties<int32_t> {
 public:
  static constexpr std::string_view PropertiesBaseKey = "startingCranesAbTest";
  using LocalAbTestProperties::LocalAbTestProperties;
  std::string ValueToString(const int32_t& value) const override { return std::to_string(value); }
  int32_t StringToValue(const std::string& text) const override;
};

class StartingCurrenciesProperties {
 public:
  static constexpr std::string_view PropertiesBaseKey = "startingCurrencies";
  static constexpr std::string_view CashValueKey = "cashValue";
  static constexpr std::string_view DoubleWithVideoActiveInCountriesKey = "doubleWithVideoActiveInCountries";

  // Both keys of "startingCurrencies" and the whole "startingGoldAbTest" group are required.
  StartingCurrenciesProperties(const IPropertyDictionary& node, const IPropertyDictionary& goldAbTestNode);

  int64_t CashValue() const { return _cashValue; }
  // Country codes as the device reports them.
  const std::vector<std::string>& DoubleWithVideoActiveInCountries() const {
    return _doubleWithVideoActiveInCountries;
  }
  const app::StartingGoldAbTestProperties& StartingGoldAbTestProperties() const { return _startingGold; }

 private:
  int64_t _cashValue;
  std::vector<std::string> _doubleWithVideoActiveInCountries;
  app::StartingGoldAbTestProperties _startingGold;
};

}  // namespace fernwake::app
