#pragma once
// Typed reads of values decoded by vrn::Json. A read checks the exact kind of the stored value:
// a 64-bit integer is not a 64-bit float and a string of digits is not a number, except for the
// floating-point reads, which also take an integer.

#include "foundation/text/json_value.h"
#include "foundation/text/json_vrn.h"
#include "foundation/values/decimal.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fernwake::foundation {

namespace detail {
template <class T>
concept MiniJsonCastable = std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, int64_t> ||
                           std::is_same_v<T, double> || std::is_same_v<T, JsonArray> ||
                           std::is_same_v<T, JsonObject> || std::is_same_v<T, JsonValue>;
}

// The same reads on a plain string-keyed map.
class MiniJSONHelper {
 public:
  // True when the value is of type T (JsonValue: any value that is not null); else T's zero value.
  template <detail::MiniJsonCastable T>
  static bool TryCast(const JsonValue& value, T& out) {
    if constexpr (std::is_same_v<T, JsonValue>) {
      out = value;
      return !value.IsNull();
    } else {
      if (const T* p = value.Get<T>()) {
        out = *p;
        return true;
      }
      out = T{};
      return false;
    }
  }

  // A new list when every element casts (an empty list gives an empty list); else nullopt.
  template <detail::MiniJsonCastable T>
  static bool TryCastList(const JsonValue& list, std::optional<std::vector<T>>& out) {
    out.reset();
    const JsonArray* array = list.Get<JsonArray>();
    if (!array) return false;
    std::vector<T> result;
    result.reserve(array->size());
    for (const JsonValue& v : *array) {
      T item;
      if (!TryCast(v, item)) return false;
      result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
  }

  // An empty or absent text gives false; so does a text that does not decode (never throws).
  template <detail::MiniJsonCastable T>
  static bool TryDeserializeJson(std::optional<std::string_view> json, T& out) {
    out = T{};
    if (!json || json->empty()) return false;
    try {
      return TryCast(vrn::Json::Deserialize(*json), out);
    } catch (const JsonParseError&) {
      return false;
    }
  }

  // The cast value of the key; a double read also takes a 64-bit integer, converted.
  template <detail::MiniJsonCastable T>
  static bool TryGetFromDictionary(std::string_view key, const JsonObject& map, T& out) {
    auto it = map.find(std::string(key));
    if (it == map.end()) {
      out = T{};
      return false;
    }
    if constexpr (std::is_same_v<T, double>) {
      if (const int64_t* i = it->second.template Get<int64_t>()) {
        out = static_cast<double>(*i);
        return true;
      }
    }
    return TryCast(it->second, out);
  }

  template <detail::MiniJsonCastable T>
  static T GetFromDictionary(std::string_view key, const JsonObject& map, T defaultValue) {
    T value;
    return TryGetFromDictionary(key, map, value) ? value : defaultValue;
  }
};

class MiniJsonDictionary {
 public:
  MiniJsonDictionary() = default;
  explicit MiniJsonDictionary(JsonObject dictionary) : _jsonDictionary(std::move(dictionary)) {}

  const JsonObject& Dictionary() const { return _jsonDictionary; }

  // A non-empty text whose decoded value is an object. Never throws: a truncated text is false.
  static bool TryParseJson(std::optional<std::string_view> json, std::optional<MiniJsonDictionary>& out);
  static bool TryCastObject(const JsonValue& value, std::optional<MiniJsonDictionary>& out);
  bool TryGetNestedDictionary(std::string_view key, std::optional<MiniJsonDictionary>& out) const;

  bool TryGetValue(std::string_view key, std::string& out) const;
  bool TryGetValue(std::string_view key, bool& out) const;
  bool TryGetValue(std::string_view key, double& out) const;
  bool TryGetValue(std::string_view key, float& out) const;
  bool TryGetValue(std::string_view key, decimal& out) const;
  bool TryGetValue(std::string_view key, int64_t& out) const;
  bool TryGetValue(std::string_view key, int32_t& out) const;
  bool TryGetValue(std::string_view key, JsonArray& out) const;
  bool TryGetValue(std::string_view key, JsonObject& out) const;
  bool TryGetValue(std::string_view key, JsonValue& out) const;

  std::string GetValue(std::string_view key, std::string defaultValue) const;
  std::string GetValue(std::string_view key, const char* defaultValue) const;
  bool GetValue(std::string_view key, bool defaultValue) const;
  double GetValue(std::string_view key, double defaultValue) const;
  float GetValue(std::string_view key, float defaultValue) const;
  // The default itself goes through a 64-bit float.
  decimal GetValue(std::string_view key, decimal defaultValue) const;
  int64_t GetValue(std::string_view key, int64_t defaultValue) const;
  int32_t GetValue(std::string_view key, int32_t defaultValue) const;

  // A 64-bit float, else a 64-bit integer converted.
  bool TryGetFloatingPointNumber(std::string_view key, double& out) const;
  double GetFloatingPointNumber(std::string_view key, double defaultValue) const;
  // A 64-bit integer only: a number written with a point or an exponent does not match.
  bool TryGetIntegerNumber(std::string_view key, int64_t& out) const;
  int64_t GetIntegerNumber(std::string_view key, int64_t defaultValue) const;

  // A list whose every element is a string: a new list of them.
  bool TryGetList(std::string_view key, std::optional<std::vector<std::string>>& out) const;

  template <detail::MiniJsonCastable T>
  static bool TryCast(const JsonValue& value, T& out) {
    return MiniJSONHelper::TryCast(value, out);
  }
  template <detail::MiniJsonCastable T>
  static bool TryCastList(const JsonValue& list, std::optional<std::vector<T>>& out) {
    return MiniJSONHelper::TryCastList(list, out);
  }

 private:
  const JsonValue* Find(std::string_view key) const;
  JsonObject _jsonDictionary;
};

}  // namespace fernwake::foundation
