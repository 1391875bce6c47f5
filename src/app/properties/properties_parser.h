#pragma once
// Typed values of balance strings. The balance tree keeps every value as the text of the file and
// each read parses it again through here; nothing is cached.
//
//   string                 the text as stored
//   bool                   "true" / "false", any letter case, white space around
//   int32_t, int64_t       the balance number style (balance_text.h) without a non-zero fraction
//   double, float, decimal the balance number style; decimals exactly, never through binary
//   Currencies, Currency   "[Cash,100,Gold,5]" and "Cash,100" (app/currency/currency.h)
//   DateTime               "2023-05-01", "2023-05-01 12:30:00", "2023-05-01T12:30:00",
//                          "05/01/2023 12:30:00" (month first), optional ".fff" and " AM"/" PM";
//                          kept as written (no zone conversion); a trailing "Z" or "+hh:mm" gives
//                          the UTC instant
//   enumerations           a member name in any letter case, a number, or names joined by ","
//   std::pair<K, V>        "key,value", each part parsed as its type
//   Range<T>               "min~max" or one value for both
//   lists of any of these  "[a,b,c]"; "|" between Currencies, Currency and pair elements
//
// Parse throws a PropertyError (property_errors.h) with the failure's message; TryParse and
// TryParseList never throw.

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "app/properties/property_errors.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "foundation/values/friendly_type_name.h"
#include "foundation/general/range.h"

namespace fernwake::app {

namespace properties_detail {

template <class T>
struct IsPair : std::false_type {};
template <class K, class V>
struct IsPair<std::pair<K, V>> : std::true_type {};

template <class T>
struct IsRange : std::false_type {};
template <class T>
struct IsRange<foundation::Range<T>> : std::true_type {};

// An enumeration with a name table in foundation/text/enum_types.h.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { foundation::EnumInfo<E>::Values; };

template <class T>
inline constexpr bool AlwaysFalse = false;

[[noreturn]] void ThrowEnumNotFound(std::string_view text, const std::string& typeName);
[[noreturn]] void ThrowPairCast(std::string_view text, const std::string& keyType, const std::string& valueType);
[[noreturn]] void ThrowRangeCast(std::string_view text, const std::string& elementType);
[[noreturn]] void ThrowUnsupported(const std::string& typeName);
// The parts between the separators, empty parts dropped.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator);

}  // namespace properties_detail

class PropertiesParser {
 public:
  static constexpr char DefaultArraySeparator = ',';
  static constexpr char ObjectArraySeparator = '|';
  static constexpr char KeyValuePairSeparator = ',';
  static constexpr char RangeSeparator = '~';

  template <class T>
  static T Parse(std::string_view text) {
    using namespace properties_detail;
    if constexpr (std::is_same_v<T, std::string>) {
      return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
      return ParseBool(text);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return ParseInt(text);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return ParseLong(text);
    } else if constexpr (std::is_same_v<T, double>) {
      return ParseDouble(text);
    } else if constexpr (std::is_same_v<T, float>) {
      return ParseFloat(text);
    } else if constexpr (std::is_same_v<T, foundation::decimal>) {
      return ParseDecimal(text);
    } else if constexpr (std::is_same_v<T, Currencies>) {
      return ParseCurrencies(text);
    } else if constexpr (std::is_same_v<T, Currency>) {
      return ParseCurrency(text);
    } else if constexpr (std::is_same_v<T, foundation::DateTime>) {
      return ParseDateTime(text);
    } else if constexpr (NamedEnum<T>) {
      return ParseEnumInternal<T>(text);
    } else if constexpr (IsPair<T>::value) {
      return ParseKeyValuePair<typename T::first_type, typename T::second_type>(text);
    } else if constexpr (IsRange<T>::value) {
      return ParseRange<decltype(T::Minimum)>(text);
    } else {
      ThrowUnsupported(foundation::GetFriendlyName<T>());
    }
  }

  template <class E>
    requires properties_detail::NamedEnum<E>
  static E ParseEnum(std::string_view text) {
    return ParseEnumInternal<E>(text);
  }

  // "|" for Currencies, Currency and pairs (their own text holds commas), "," for all else.
  template <class T>
  static constexpr char GetListSeparator() {
    if constexpr (std::is_same_v<T, Currencies> || std::is_same_v<T, Currency> || properties_detail::IsPair<T>::value) {
      return ObjectArraySeparator;
    } else {
      return DefaultArraySeparator;
    }
  }

  // The trimmed element texts between the first "[" and the first "]", split at the separator with
  // empty entries dropped (entries of white space alone are kept, as empty texts). Text outside the
  // brackets is ignored. Throws FormatError "Unable to parse array: <text>" without a "[" before a
  // "]".
  static std::vector<std::string> ParseStringList(std::string_view text, char separator);

  template <class T>
  static std::vector<T> ParseList(std::string_view text) {
    return ParseList<T>(text, [](std::string_view element) { return Parse<T>(element); }, GetListSeparator<T>());
  }
  template <class T>
  static std::vector<T> ParseList(std::string_view text, const std::function<T(std::string_view)>& parser,
                                  char separator) {
    std::vector<T> list;
    for (const std::string& element : ParseStringList(text, separator)) list.push_back(parser(element));
    return list;
  }

  // On failure: false, the default value and the failure's message.
  template <class T>
  static bool TryParse(std::string_view text, T& value, std::string& error) {
    try {
      value = Parse<T>(text);
      return true;
    } catch (const std::exception& e) {
      value = T{};
      error = e.what();
      return false;
    }
  }
  template <class T>
  static bool TryParseList(std::string_view text, std::vector<T>& value, std::string& error) {
    try {
      value = ParseList<T>(text);
      return true;
    } catch (const std::exception& e) {
      value.clear();
      error = e.what();
      return false;
    }
  }

  static bool ParseBool(std::string_view text);
  static int32_t ParseInt(std::string_view text);
  static int64_t ParseLong(std::string_view text);
  static double ParseDouble(std::string_view text);
  static float ParseFloat(std::string_view text);
  static foundation::decimal ParseDecimal(std::string_view text);
  static Currencies ParseCurrencies(std::string_view text);
  static Currency ParseCurrency(std::string_view text);
  static foundation::DateTime ParseDateTime(std::string_view text);

  template <class E>
    requires properties_detail::NamedEnum<E>
  static E ParseEnumInternal(std::string_view text) {
    E value{};
    if (!foundation::EnumExtensions::TryParseEnum(text, value)) {
      properties_detail::ThrowEnumNotFound(text, foundation::GetFriendlyName<E>());
    }
    return value;
  }

  // "key,value" split at KeyValuePairSeparator (empty parts dropped): exactly two parts, else
  // InvalidCastError. The parts are not trimmed; numbers and names ignore the white space around
  // them, a string part keeps it.
  template <class K, class V>
  static std::pair<K, V> ParseKeyValuePair(std::string_view text) {
    std::vector<std::string_view> parts = properties_detail::SplitDroppingEmpty(text, KeyValuePairSeparator);
    if (parts.size() != 2) {
      properties_detail::ThrowPairCast(text, foundation::GetFriendlyName<K>(), foundation::GetFriendlyName<V>());
    }
    K key = Parse<K>(parts[0]);
    V value = Parse<V>(parts[1]);
    return {std::move(key), std::move(value)};
  }

  // "min~max", or one value for both ("7" and "~7" are 7 to 7); the order is not checked.
  template <class T>
  static foundation::Range<T> ParseRange(std::string_view text) {
    std::vector<std::string_view> parts = properties_detail::SplitDroppingEmpty(text, RangeSeparator);
    if (parts.size() != 1 && parts.size() != 2) {
      properties_detail::ThrowRangeCast(text, foundation::GetFriendlyName<T>());
    }
    T minimum = Parse<T>(parts[0]);
    T maximum = parts.size() == 2 ? Parse<T>(parts[1]) : minimum;
    return foundation::Range<T>(minimum, maximum);
  }
};

}  // namespace fernwake::app
