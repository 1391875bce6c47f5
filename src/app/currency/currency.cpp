/*
 * Turns texts and stored dictionaries into named amounts and sets of them, and does arithmetic on
 * both that clamps at the 64-bit ends. The helpers at the top do the integer and division work,
 * and the operators of both classes go through them or through Currency::Multiply, so a single
 * currency and a set round and clamp alike. A set keeps its entries in one insertion-ordered map,
 * whose order also decides indexing, serialization and text. GetValue reads an absent name as 0,
 * and set arithmetic, shortfalls and equality rest on that. The set operators work on copies and
 * leave their operands unchanged.
 */
#include "app/currency/currency.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "app/properties/balance_text.h"
#include "app/properties/property_errors.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"

namespace fernwake::app {

using foundation::CurrencyType;
using foundation::decimal;
using foundation::RoundingMethod;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The flag is the sign of the exact result that did not fit, so callers must work it out from the
// operands, not from a wrapped value.
int64_t Saturated(bool positive) { return positive ? kMax : kMin; }

// Only reports; the caller has already chosen the result. A negation passes 0 as the left operand,
// so its message reads as "0 - amount".
void LogSaturation(std::string_view what, std::string_view name, int64_t a, char op, int64_t b, int64_t result) {
  host::EngineLog::Error("[Currencies] " + std::string(what) + " of " + std::string(name) + " overflows: " +
                         std::to_string(a) + " " + op + " " + std::to_string(b) + "; kept at " +
                         std::to_string(result) + ".");
}

int64_t AddSaturating(int64_t a, int64_t b, std::string_view name) {
  int64_t result = 0;
  if (!__builtin_add_overflow(a, b, &result)) return result;
  // On overflow the builtin has stored the wrapped value in result, so it must be replaced. A sum
  // can overflow only when both operands have the same sign, so the sign of b alone picks the end:
  // kMax + 1 gives kMax, kMin + -1 gives kMin.
  result = Saturated(b > 0);
  LogSaturation("The sum", name, a, '+', b, result);
  return result;
}

int64_t SubtractSaturating(int64_t a, int64_t b, std::string_view name) {
  int64_t result = 0;
  if (!__builtin_sub_overflow(a, b, &result)) return result;
  // A difference overflows only when the operands point opposite ways, so the test is the reverse
  // of the one for sums: subtracting a negative b runs past the top. For example 0 - kMin gives
  // kMax, and kMin - 1 gives kMin.
  result = Saturated(b < 0);
  LogSaturation("The difference", name, a, '-', b, result);
  return result;
}

int64_t NegateSaturating(int64_t a, std::string_view name) {
  // kMin is the one amount without a positive counterpart in 64 bits; negating it directly would
  // be undefined behaviour, so it becomes kMax, one short of the exact value.
  if (a != kMin) return -a;
  LogSaturation("The negation", name, 0, '-', a, kMax);
  return kMax;
}

// Shared by Currency::Divide and both division operators; the name serves only the log message and
// may be empty.
int64_t DivideNamed(int64_t amount, const decimal& divisor, std::string_view name) {
  // Zero has to be caught before the decimal division, because the handler below covers overflow
  // only and would pick an end by sign instead of keeping the amount.
  if (divisor.IsZero()) {
    host::EngineLog::Error("[Currency] Cannot divide " + (name.empty() ? std::string() : std::string(name) + " ") +
                           std::to_string(amount) + " by zero; the amount is kept.");
    return amount;
  }
  decimal quotient;
  try {
    quotient = decimal(static_cast<long long>(amount)) / divisor;
  } catch (const std::overflow_error&) {
    // Only a divisor far below 1 gets here; the exact result lies beyond every 64-bit amount.
    return Saturated((amount < 0) == divisor.IsNegative());
  }
  // Floor moves negative quotients away from zero: 7 / 2 = 3.5 gives 3, but -7 / 2 = -3.5 gives
  // -4.
  return foundation::VRNUtilities::SafeCast(decimal::Floor(quotient));
}

Currency Named(std::string_view name, int64_t amount) { return Currency(std::string(name), amount); }

// Shared text for two exception types: std::invalid_argument from RequireName, and ArgumentError
// from Currencies::Parse.
constexpr const char* kEmptyName = "Currency can't be null or empty. (Parameter 'currency')";

void RequireName(std::string_view name) {
  if (name.empty()) throw std::invalid_argument(kEmptyName);
}

}  // namespace

// ---- Currency ----

Currency::Currency(const persistence::StorageDictionary& storage)
    : _name(storage.Get<std::string>(NameKey, std::string(InvalidCurrency))),
      _value(storage.Get<int64_t>(ValueKey, int64_t{0})) {}

// Writes the same two keys that the storage constructor reads, so a change to either side needs
// the other, or saved amounts fall back to the defaults.
persistence::StorageDictionary Currency::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(NameKey, _name);
  storage.Set(ValueKey, _value);
  return storage;
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid and other static objects may ask for it during their own initialization.
const Currency& Currency::Invalid() {
  static const Currency invalid(std::string(InvalidCurrency), 0);
  return invalid;
}

// The second search starts just past the first comma, so "Gold,5" passes and "Gold,5,6" throws.
// The name part is not checked: ",5" gives an empty name, for which IsValid is false.
Currency Currency::Parse(std::string_view text) {
  if (text.empty() || text == "empty") return Invalid();
  size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
    throw FormatError("currencyString does not contain two entries.");
  }
  std::string_view amountText = text.substr(comma + 1);
  int64_t amount = 0;
  if (!foundation::ParsingUtility::TryParseInt64(amountText, amount)) {
    throw FormatError(std::string(amountText) + " could not be parsed to long.");
  }
  return Currency(std::string(text.substr(0, comma)), amount);
}

Currency Currency::GoldCurrency(int64_t amount) { return Named("Gold", amount); }
Currency Currency::CashCurrency(int64_t amount) { return Named("Cash", amount); }
Currency Currency::XPCurrency(int64_t amount) { return Named("XP", amount); }
Currency Currency::BasicTokenCurrency(int64_t amount) { return Named("BasicToken", amount); }
Currency Currency::ExploreTokenCurrency(int64_t amount) { return Named("ExploreToken", amount); }
Currency Currency::WildTokenCurrency(int64_t amount) { return Named("WildToken", amount); }
Currency Currency::AppealCurrency(int64_t amount) { return Named("Appeal", amount); }
Currency Currency::FoodVegetablesCurrency(int64_t amount) { return Named("FoodVegetables", amount); }
Currency Currency::FoodFishCurrency(int64_t amount) { return Named("FoodFish", amount); }
Currency Currency::FoodMeatCurrency(int64_t amount) { return Named("FoodMeat", amount); }
Currency Currency::PurpleGemCurrency(int64_t amount) { return Named("PurpleGem", amount); }
Currency Currency::GreenGemCurrency(int64_t amount) { return Named("GreenGem", amount); }
Currency Currency::OrangeGemCurrency(int64_t amount) { return Named("OrangeGem", amount); }
Currency Currency::ShovelCurrency(int64_t amount) { return Named("Shovel", amount); }
Currency Currency::CraneCurrency(int64_t amount) { return Named("Crane", amount); }
Currency Currency::TicketCurrency(int64_t amount) { return Named("Ticket", amount); }
Currency Currency::ZovUzidEventPointCurrency(int64_t amount) { return Named("ZovUzidEventPoint", amount); }
Currency Currency::ZovUzidEventPremiumBoostCurrency(int64_t amount) {
  return Named("ZovUzidEventPremiumBoost", amount);
}

bool Currency::IsValid() const { return !_name.empty() && _name != InvalidCurrency; }

bool Currency::IsMatchingName(CurrencyType type) const {
  return _name == foundation::EnumExtensions::ToCurrencyString(type);
}

CurrencyType Currency::ToCurrencyType() const { return foundation::EnumExtensions::ToCurrencyType(_name); }

// The names follow std::min and std::max, not the bound they set: on an amount of 25, MinValue(10)
// gives 10 and MaxValue(10) gives 25.
Currency Currency::MinValue(int64_t maximum) const { return Currency(_name, std::min(_value, maximum)); }
Currency Currency::MaxValue(int64_t minimum) const { return Currency(_name, std::max(_value, minimum)); }

int64_t Currency::Multiply(int64_t amount, const decimal& multiplier, RoundingMethod method) {
  decimal product;
  try {
    product = decimal(static_cast<long long>(amount)) * multiplier;
  } catch (const std::overflow_error&) {
    // The product is too large even for decimal, so only its sign is needed: equal signs give
    // kMax, different signs kMin. This path writes no log entry, unlike an overflowing sum.
    return Saturated((amount < 0) == multiplier.IsNegative());
  }
  return foundation::VRNUtilities::SafeCast(foundation::VRNUtilities::Round(product, method, 0));
}

// Has no currency at hand, so a division by zero is logged with the amount alone.
int64_t Currency::Divide(int64_t amount, const decimal& divisor) { return DivideNamed(amount, divisor, {}); }

Currency operator+(const Currency& currency, int64_t amount) {
  return Currency(currency._name, AddSaturating(currency._value, amount, currency._name));
}

Currency operator-(const Currency& currency, int64_t amount) {
  return Currency(currency._name, SubtractSaturating(currency._value, amount, currency._name));
}

Currency Currency::operator-() const { return Currency(_name, NegateSaturating(_value, _name)); }

Currency operator*(const Currency& currency, const decimal& multiplier) {
  return Currency(currency._name, Currency::Multiply(currency._value, multiplier, RoundingMethod::Nearest));
}

Currency operator/(const Currency& currency, const decimal& divisor) {
  return Currency(currency._name, DivideNamed(currency._value, divisor, currency._name));
}

std::string Currency::ToString() const { return _name + ":" + std::to_string(_value); }

// ---- Currencies ----

Currencies::Currencies(std::string name, int64_t amount) { SetValue(name, amount); }

// Adds up repeats instead of overwriting them as Parse and SetValue do: Gold 5, Cash 2, Gold 3
// becomes Gold 8, Cash 2.
Currencies::Currencies(std::span<const Currency> currencies) {
  for (const Currency& currency : currencies) {
    RequireName(currency.Name());
    auto it = _currencies.find(currency.Name());
    if (it == _currencies.end()) {
      _currencies.insert({currency.Name(), currency.Value()});
    } else {
      // Map entries are read through it->second but written through it.value(); the other in-place
      // updates below follow the same pattern.
      it.value() = AddSaturating(it->second, currency.Value(), currency.Name());
    }
  }
}

Currencies::Currencies(const persistence::StorageDictionary& storage) {
  for (const auto& entry : *storage.InternalDictionary()) {
    _currencies.insert_or_assign(entry.first, storage.Get<int64_t>(entry.first, int64_t{0}));
  }
}

// Zero entries are written too, so a name held with 0 is still present after loading.
persistence::StorageDictionary Currencies::Serialize() const {
  persistence::StorageDictionary storage;
  for (const auto& [name, amount] : _currencies) storage.Set(name, amount);
  return storage;
}

const Currencies& Currencies::Empty() {
  static const Currencies empty;
  return empty;
}

Currencies Currencies::Parse(std::string_view text) {
  while (!text.empty() && text.front() == '[') text.remove_prefix(1);
  while (!text.empty() && text.back() == ']') text.remove_suffix(1);
  Currencies result;
  // Tested after the brackets are gone, so "[]" and "[empty]" end here as well. Past this point
  // the split yields at least one part.
  if (text.empty() || text == "empty") return result;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // A trailing comma counts as one more, empty part: "Gold,5," splits into three and is rejected.
  if (parts.size() % 2 != 0) {
    throw FormatError("Input string '" + std::string(text) + "' does not contain an even amount of entries.");
  }
  for (size_t i = 0; i < parts.size(); i += 2) {
    int64_t amount = 0;
    // The amount is checked before the name, so a pair with both bad reports the amount.
    if (BalanceText::ParseInt64(parts[i + 1], amount) != BalanceText::Outcome::Ok) {
      throw FormatError("The second value of an entry could not be parsed to long: " + std::string(parts[i + 1]) + ".");
    }
    std::string name = BalanceText::Trim(parts[i]);
    // A balance text without a name is bad input, reported like every other parse failure.
    if (name.empty()) throw ArgumentError(kEmptyName);
    result.SetValue(name, amount);
  }
  return result;
}

// Absent and present with 0 look the same here; use Contains where the difference matters.
int64_t Currencies::GetValue(std::string_view name) const {
  if (name.empty()) return 0;
  auto it = _currencies.find(std::string(name));
  return it == _currencies.end() ? 0 : it->second;
}

int64_t Currencies::GetValue(CurrencyType type) const {
  return GetValue(foundation::EnumExtensions::ToCurrencyString(type));
}

// Keeps the requested name even when it is absent, giving that name with 0, whereas the lookup by
// index falls back to Currency::Invalid().
Currency Currencies::GetCurrency(std::string_view name) const { return Currency(std::string(name), GetValue(name)); }

Currency Currencies::GetCurrency(int index) const {
  // The range is checked while the index is still signed; a cast -1 would become a huge position.
  if (index < 0 || index >= KeyCount()) return Currency::Invalid();
  auto it = _currencies.nth(static_cast<size_t>(index));
  return Currency(it->first, it->second);
}

// Clamps at each step, so after an overflow the total depends on entry order: kMax, 1, -1 stays at
// kMax on the second step and ends at kMax - 1. The log names the entry that overflowed.
int64_t Currencies::SumValues() const {
  int64_t sum = 0;
  for (const auto& [name, amount] : _currencies) sum = AddSaturating(sum, amount, name);
  return sum;
}

// A name listed twice is counted twice: with Gold 5, the list Gold, Gold gives 10.
int64_t Currencies::SumValuesOfTypes(std::span<const std::string> names) const {
  int64_t sum = 0;
  for (const std::string& name : names) {
    auto it = _currencies.find(name);
    if (it != _currencies.end()) sum = AddSaturating(sum, it->second, name);
  }
  return sum;
}

bool Currencies::Contains(std::string_view name) const { return _currencies.find(std::string(name)) != _currencies.end(); }

bool Currencies::Contains(CurrencyType type) const {
  return Contains(foundation::EnumExtensions::ToCurrencyString(type));
}

bool Currencies::ContainsPositive(std::string_view name) const { return GetValue(name) > 0; }

bool Currencies::ContainsNegative() const {
  for (const auto& entry : _currencies) {
    if (entry.second < 0) return true;
  }
  return false;
}

bool Currencies::ContainsInvalid() const { return Contains(Currency::InvalidCurrency); }

// Differs from KeyCount() == 0: a set holding only Gold 0 is empty by this test yet has one key. A
// negative amount makes it non-empty.
bool Currencies::IsEmpty() const {
  for (const auto& entry : _currencies) {
    if (entry.second != 0) return false;
  }
  return true;
}

// The name is checked before the map is touched, so a throw leaves the set as it was. Overwriting
// an existing name keeps its position.
void Currencies::SetValue(std::string_view name, int64_t amount) {
  RequireName(name);
  _currencies.insert_or_assign(std::string(name), amount);
}

void Currencies::SetValue(CurrencyType type, int64_t amount) {
  SetValue(foundation::EnumExtensions::ToCurrencyString(type), amount);
}

// Order must survive the removal, because GetCurrency(int), Serialize and ToString go by position.
void Currencies::Remove(std::string_view name) { EraseKeepingOrder(_currencies, std::string(name)); }

void Currencies::Remove(CurrencyType type) { Remove(foundation::EnumExtensions::ToCurrencyString(type)); }

// Drops zero entries along with negative ones, while WithoutEmpty keeps the negative ones.
// Inserting straight into the map cannot collide, since the source names are unique.
Currencies Currencies::WithoutNegative() const {
  Currencies result;
  for (const auto& [name, amount] : _currencies) {
    if (amount >= 1) result._currencies.insert({name, amount});
  }
  return result;
}

Currencies Currencies::WithoutEmpty() const {
  Currencies result;
  for (const auto& [name, amount] : _currencies) {
    if (amount != 0) result._currencies.insert({name, amount});
  }
  return result;
}

// An empty result means the price is covered. Holding Gold 30 against a price of Gold 100, Cash 5
// gives Gold 70, Cash 5; a debt adds to the shortfall, so Gold -20 against 100 gives 120.
Currencies Currencies::MissingCurrencies(const Currencies& price) const {
  Currencies result;
  for (const auto& [name, amount] : price._currencies) {
    int64_t missing = SubtractSaturating(amount, GetValue(name), name);
    if (missing > 0) result._currencies.insert({name, missing});
  }
  return result;
}

Currency Currencies::MissingCurrency(const Currency& price) const {
  return Currency(price.Name(), SubtractSaturating(price.Value(), GetValue(price.Name()), price.Name()));
}

// Removes the listed names and keeps the rest in this set's order; InverseFilter instead follows
// the order of the list.
Currencies Currencies::Filter(std::span<const std::string> names) const {
  Currencies result(*this);
  for (const std::string& name : names) result.Remove(name);
  return result;
}

Currencies Currencies::InverseFilter(std::span<const std::string> names) const {
  Currencies result;
  for (const std::string& name : names) {
    auto it = _currencies.find(name);
    // A name repeated in the list only rewrites its own amount, so it appears once, at its first
    // place in the list.
    if (it != _currencies.end()) result._currencies.insert_or_assign(name, it->second);
  }
  return result;
}

Currencies Currencies::Cap(const Currencies& input, bool capUnknownWithZero) const {
  Currencies result;
  for (const auto& [name, amount] : input._currencies) {
    int64_t own = GetValue(name);
    // With an own amount of 30, an input of 50 becomes 30 and an input of 20 stays 20.
    int64_t capped = own < 0 ? (capUnknownWithZero ? 0 : amount) : std::min(amount, own);
    result._currencies.insert({name, capped});
  }
  return result;
}

Currencies Currencies::Multiply(std::string_view name, const decimal& multiplier) const {
  Currencies result(*this);
  // The lookup must run on the copy, not on this set, because the iterator is written through.
  auto it = result._currencies.find(std::string(name));
  if (it != result._currencies.end()) it.value() = Currency::Multiply(it->second, multiplier, RoundingMethod::Nearest);
  return result;
}

// Each Currency is a temporary, so the action must copy what it wants to keep. The loop runs over
// the live map, so the action must not add or remove names in this set.
void Currencies::ProcessCurrencies(const std::function<void(const Currency&)>& action) const {
  for (const auto& [name, amount] : _currencies) action(Currency(name, amount));
}

// Names of a come first in their order, then those found only in b. An absent name starts from 0,
// so it takes b's amount.
Currencies operator+(const Currencies& a, const Currencies& b) {
  Currencies result(a);
  for (const auto& [name, amount] : b._currencies) {
    result._currencies.insert_or_assign(name, AddSaturating(result.GetValue(name), amount, name));
  }
  return result;
}

// A name found only in b ends up negated: an empty set minus Gold 5 gives Gold -5. Amounts that
// cancel out stay as zero entries; WithoutEmpty drops them.
Currencies operator-(const Currencies& a, const Currencies& b) {
  Currencies result(a);
  for (const auto& [name, amount] : b._currencies) {
    result._currencies.insert_or_assign(name, SubtractSaturating(result.GetValue(name), amount, name));
  }
  return result;
}

Currencies operator+(const Currencies& set, const Currency& currency) {
  Currencies result(set);
  // The name check sits in SetValue, so adding a currency with an empty name throws
  // std::invalid_argument. The name "Invalid" passes as an ordinary entry, which ContainsInvalid
  // then finds.
  result.SetValue(currency.Name(), AddSaturating(set.GetValue(currency.Name()), currency.Value(), currency.Name()));
  return result;
}

Currencies operator-(const Currencies& set, const Currency& currency) {
  Currencies result(set);
  result.SetValue(currency.Name(),
                  SubtractSaturating(set.GetValue(currency.Name()), currency.Value(), currency.Name()));
  return result;
}

Currencies Currencies::operator-() const {
  Currencies result(*this);
  for (auto it = result._currencies.begin(); it != result._currencies.end(); ++it) {
    it.value() = NegateSaturating(it->second, it->first);
  }
  return result;
}

// Each amount is rounded on its own, so the total can drift: Gold 1, Cash 1 times 0.5 gives 0 and
// 0, as halves go to even, although half of the sum is 1.
Currencies operator*(const Currencies& set, const decimal& multiplier) {
  Currencies result(set);
  for (auto it = result._currencies.begin(); it != result._currencies.end(); ++it) {
    it.value() = Currency::Multiply(it->second, multiplier, RoundingMethod::Nearest);
  }
  return result;
}

Currencies operator*(const decimal& multiplier, const Currencies& set) { return set * multiplier; }

// A zero divisor leaves all amounts unchanged and logs one error per entry.
Currencies operator/(const Currencies& set, const decimal& divisor) {
  Currencies result(set);
  for (auto it = result._currencies.begin(); it != result._currencies.end(); ++it) {
    it.value() = DivideNamed(it->second, divisor, it->first);
  }
  return result;
}

bool Currencies::Equals(const Currencies& other) const {
  // One direction is not enough: Gold 5 is covered by Gold 5, Cash 1, and only the reverse pass
  // notices Cash. Zero amounts are skipped because an absent name also reads as 0.
  auto covers = [](const Currencies& a, const Currencies& b) {
    for (const auto& [name, amount] : a._currencies) {
      if (amount != 0 && b.GetValue(name) != amount) return false;
    }
    return true;
  };
  return covers(*this, other) && covers(other, *this);
}

// Parse does not read this form back: it strips square brackets only at the two ends and knows no
// braces.
std::string Currencies::ToString() const {
  std::string text = "{";
  bool first = true;
  for (const auto& [name, amount] : _currencies) {
    if (!first) text += ",";
    first = false;
    text += "[" + name + ", " + std::to_string(amount) + "]";
  }
  return text + "}";
}

}  // namespace fernwake::app
