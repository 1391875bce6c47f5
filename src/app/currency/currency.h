#pragma once
// Money and countable goods: a `Currency` is a name and a signed 64-bit amount; `Currencies` is an
// ordered set of them with set arithmetic (prices, rewards, balances, statistics). The name is the
// identity; `CurrencyType` only classifies names (every animal card is a currency of its own, all
// of type Card).
//
// Sums and differences saturate at the 64-bit ends and log an error naming the currency, so a
// damaged balance value or a runaway counter never wraps around into the opposite sign.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "foundation/values/vrn_utilities.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class Currency {
 public:
  static constexpr std::string_view InvalidCurrency = "Invalid";
  static constexpr std::string_view NameKey = "Name";
  static constexpr std::string_view ValueKey = "Value";

  Currency() : Currency(std::string(InvalidCurrency), 0) {}
  Currency(std::string name, int64_t value) : _name(std::move(name)), _value(value) {}
  // The stored form: "Name" (default "Invalid") and "Value" (default 0).
  explicit Currency(const persistence::StorageDictionary& storage);
  persistence::StorageDictionary Serialize() const;

  // ("Invalid", 0): what lookups give when there is nothing to give.
  static const Currency& Invalid();

  // "Name,amount". An empty text or "empty" gives Invalid(); anything but two parts, or an amount
  // that is no 64-bit integer, throws FormatError. The name is taken as written (not trimmed).
  static Currency Parse(std::string_view text);

  static Currency GoldCurrency(int64_t amount);
  static Currency CashCurrency(int64_t amount);
  static Currency XPCurrency(int64_t amount);
  static Currency BasicTokenCurrency(int64_t amount);
  static Currency ExploreTokenCurrency(int64_t amount);
  static Currency WildTokenCurrency(int64_t amount);
  static Currency AppealCurrency(int64_t amount);
  static Currency FoodVegetablesCurrency(int64_t amount);
  static Currency FoodFishCurrency(int64_t amount);
  static Currency FoodMeatCurrency(int64_t amount);
  static Currency PurpleGemCurrency(int64_t amount);
  static Currency GreenGemCurrency(int64_t amount);
  static Currency OrangeGemCurrency(int64_t amount);
  static Currency ShovelCurrency(int64_t amount);
  static Currency CraneCurrency(int64_t amount);
  static Currency TicketCurrency(int64_t amount);
  static Currency ZovUzidEventPointCurrency(int64_t amount);
  static Currency ZovUzidEventPremiumBoostCurrency(int64_t amount);

  const std::string& Name() const { return _name; }
  int64_t Value() const { return _value; }
  // The name is neither empty nor "Invalid".
  bool IsValid() const;

  bool IsMatchingName(std::string_view name) const { return _name == name; }
  bool IsMatchingName(const Currency& other) const { return _name == other._name; }
  bool IsMatchingName(foundation::CurrencyType type) const;
  foundation::CurrencyType ToCurrencyType() const;

  // The same name with min(amount, maximum) or max(amount, minimum).
  Currency MinValue(int64_t maximum) const;
  Currency MaxValue(int64_t minimum) const;

  // amount × multiplier in decimal arithmetic, rounded by the method (Nearest: halves to even),
  // saturated at the 64-bit ends; a fraction left by None is cut toward zero.
  static int64_t Multiply(int64_t amount, const foundation::decimal& multiplier, foundation::RoundingMethod method);
  // amount ÷ divisor rounded toward minus infinity. A divisor of 0 logs an error and gives the
  // amount unchanged.
  static int64_t Divide(int64_t amount, const foundation::decimal& divisor);

  friend Currency operator+(const Currency& currency, int64_t amount);
  friend Currency operator-(const Currency& currency, int64_t amount);
  Currency operator-() const;
  friend Currency operator*(const Currency& currency, const foundation::decimal& multiplier);
  friend Currency operator/(const Currency& currency, const foundation::decimal& divisor);
  friend bool operator==(const Currency& a, const Currency& b) = default;

  // "Cash:-5".
  std::string ToString() const;

 private:
  std::string _name;
  int64_t _value = 0;
};

class Currencies {
 public:
  Currencies() = default;
  Currencies(std::string name, int64_t amount);
  // Repeated names add up, in the order of their first occurrence. An empty name throws
  // std::invalid_argument.
  explicit Currencies(std::span<const Currency> currencies);
  Currencies(std::initializer_list<Currency> currencies)
      : Currencies(std::span<const Currency>(currencies.begin(), currencies.size())) {}
  // The stored form: one long per name, in stored order.
  explicit Currencies(const persistence::StorageDictionary& storage);
  persistence::StorageDictionary Serialize() const;

  // The one shared empty set; it is const, so no holder can change it.
  static const Currencies& Empty();

  // "[Cash,100,Gold,5]": names and amounts alternating. Leading "[" and trailing "]" are dropped;
  // "", "empty" and "[]" give an empty set. Throws FormatError for an odd number of parts or an
  // amount that is no integer, ArgumentError for an empty name. A name given twice keeps its first position and its last amount.
  static Currencies Parse(std::string_view text);

  // 0 for an absent or empty name.
  int64_t GetValue(std::string_view name) const;
  int64_t GetValue(foundation::CurrencyType type) const;
  Currency GetCurrency(std::string_view name) const;
  // The entry at that position, or Currency::Invalid() outside 0..KeyCount()-1.
  Currency GetCurrency(int index) const;
  Currency operator[](int index) const { return GetCurrency(index); }
  // The number of names, zero entries included.
  int KeyCount() const { return static_cast<int>(_currencies.size()); }
  int64_t SumValues() const;
  int64_t SumValuesOfTypes(std::span<const std::string> names) const;

  // Present, even with 0.
  bool Contains(std::string_view name) const;
  bool Contains(foundation::CurrencyType type) const;
  bool ContainsPositive(std::string_view name) const;
  bool ContainsNegative() const;
  bool ContainsInvalid() const;
  // No entry holds a non-zero amount.
  bool IsEmpty() const;

  // Appends the name when new. An empty name throws std::invalid_argument.
  void SetValue(std::string_view name, int64_t amount);
  void SetValue(foundation::CurrencyType type, int64_t amount);
  void Remove(std::string_view name);
  void Remove(foundation::CurrencyType type);

  // New sets; the receiver is never changed.
  Currencies WithoutNegative() const;  // amounts of at least 1
  Currencies WithoutEmpty() const;     // non-zero amounts
  // Per entry of the price, in its order, the shortfall where it is above 0.
  Currencies MissingCurrencies(const Currencies& price) const;
  // That name with price - own amount (may be 0 or negative).
  Currency MissingCurrency(const Currency& price) const;
  Currencies Filter(std::span<const std::string> names) const;
  // Only the listed names that are present, in the order of the list.
  Currencies InverseFilter(std::span<const std::string> names) const;
  // Per entry of the input, min(input, own); where the own amount is negative, 0 when
  // capUnknownWithZero, else the input amount.
  Currencies Cap(const Currencies& input, bool capUnknownWithZero) const;
  // A copy with that one amount multiplied (Nearest); unchanged when the name is absent.
  Currencies Multiply(std::string_view name, const foundation::decimal& multiplier) const;

  void ProcessCurrencies(const std::function<void(const Currency&)>& action) const;

  friend Currencies operator+(const Currencies& a, const Currencies& b);
  friend Currencies operator-(const Currencies& a, const Currencies& b);
  friend Currencies operator+(const Currencies& set, const Currency& currency);
  friend Currencies operator-(const Currencies& set, const Currency& currency);
  Currencies operator-() const;
  friend Currencies operator*(const Currencies& set, const foundation::decimal& multiplier);
  friend Currencies operator*(const foundation::decimal& multiplier, const Currencies& set);
  friend Currencies operator/(const Currencies& set, const foundation::decimal& divisor);

  // Both sets without their zero entries hold the same names with the same amounts, in any order.
  bool Equals(const Currencies& other) const;
  friend bool operator==(const Currencies& a, const Currencies& b) { return a.Equals(b); }

  // "{[Cash, 100],[Gold, 5]}".
  std::string ToString() const;

 private:
  // Insertion order is the order of first setting; a removed name goes to the end when set again.
  OrderedMap<std::string, int64_t> _currencies;
};

}  // namespace fernwake::app
