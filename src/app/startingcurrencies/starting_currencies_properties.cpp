/*
 * Parses the stored A/B test texts into numbers and reads the starting currency balance from its
 * property nodes.
 */
#include "app/startingcurrencies/starting_currencies_properties.h"

#include <limits>

namespace fernwake::app {

namespace starting_detail {

// Commas are skipped wherever they follow a digit, without checking the groups: "1,000" and
// "10,00" both give 1000. A blank between sign and digits makes the text invalid.
int64_t ParseInvariantInteger(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (i < n && blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, so the smallest value fits.
  int64_t value = 0;
  bool digits = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c == ',' && digits) continue;
    if (c < '0' || c > '9') break;
    const int d = c - '0';
    // Tests for overflow before it can happen. At -922337203685477580 a next digit 8 still fits
    // and gives the smallest int64, while a 9 returns 0.
    if (value < (std::numeric_limits<int64_t>::min() + d) / 10) return 0;
    value = value * 10 - d;
    digits = true;
  }
  while (i < n && blank(text[i])) ++i;
  if (!digits || i != n) return 0;
  if (!negative) {
    // The smallest value has no positive counterpart, so negating it would overflow.
    if (value == std::numeric_limits<int64_t>::min()) return 0;
    return -value;
  }
  return value;
}

}  // namespace starting_detail

int32_t StartingCranesAbTestProperties::StringToValue(const std::string& text) const {
  const int64_t value = starting_detail::ParseInvariantInteger(text);
  // Checked before narrowing, so a number too large for int32 reads as 0 instead of wrapping:
  // "3000000000" gives 0.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(value);
}

StartingCurrenciesProperties::StartingCurrenciesProperties(const IPropertyDictionary& node,
                                                           const IPropertyDictionary& goldAbTestNode)
    : _cashValue(node.GetProperty<int64_t>(CashValueKey)),
      _doubleWithVideoActiveInCountries(node.GetPropertyList<std::string>(DoubleWithVideoActiveInCountriesKey)),
      _startingGold(goldAbTestNode) {}

}  // namespace fernwake::app
