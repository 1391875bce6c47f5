#pragma once
// Text-to-text dictionaries with typed text forms: the backend's form fields are built with them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/ordered_map.h"
#include "foundation/text/json_value.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"

namespace fernwake::backend {

using StringMap = fernwake::OrderedMap<std::string, std::string>;

class IStringDictionaryWriter {
 public:
  virtual ~IStringDictionaryWriter() = default;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void Remove(const std::string& key) = 0;
};

class IStringDictionaryReader {
 public:
  virtual ~IStringDictionaryReader() = default;
  virtual bool TryGetString(const std::string& key, std::string& value) const = 0;
};

// Keeps its keys in the order they were first set.
class StringDictionaryBuilder final : public IStringDictionaryWriter, public IStringDictionaryReader {
 public:
  StringDictionaryBuilder() = default;
  explicit StringDictionaryBuilder(StringMap map) : _map(std::move(map)) {}

  void SetString(const std::string& key, const std::string& value) override { _map[key] = value; }
  void Remove(const std::string& key) override { fernwake::EraseKeepingOrder(_map, key); }
  bool TryGetString(const std::string& key, std::string& value) const override;
  bool IsEmpty() const { return _map.empty(); }
  // A copy; later changes to the builder do not reach it.
  StringMap Build() const { return _map; }

 private:
  StringMap _map;
};

// The typed text forms.
void SetInt(IStringDictionaryWriter& writer, const std::string& key, int32_t value);
void SetLong(IStringDictionaryWriter& writer, const std::string& key, int64_t value);
// "true" or "false".
void SetBool(IStringDictionaryWriter& writer, const std::string& key, bool value);
template <class E>
void SetEnum(IStringDictionaryWriter& writer, const std::string& key, E value) {
  SetLong(writer, key, static_cast<int64_t>(value));
}
// The shortest text that reads back to the same value ("2.5", "1E+20").
void SetFloat(IStringDictionaryWriter& writer, const std::string& key, float value);
void SetDouble(IStringDictionaryWriter& writer, const std::string& key, double value);
void SetDecimal(IStringDictionaryWriter& writer, const std::string& key, const foundation::decimal& value);
// The date-time's 64-bit binary form (ticks and kind) in decimal.
void SetDateTime(IStringDictionaryWriter& writer, const std::string& key, foundation::DateTime value);
// Compact JSON of the value; a value that cannot be written leaves the key unset, with a log.
void SetJson(IStringDictionaryWriter& writer, const std::string& key, const foundation::JsonValue& value);
void SetList(IStringDictionaryWriter& writer, const std::string& key, const std::vector<std::string>& values);
void SetDictionary(IStringDictionaryWriter& writer, const std::string& key, const StringMap& values);

// Each gives `fallback` when the key is missing or its text does not read. Numbers accept white
// space around them, a leading or trailing sign, thousands separators and a decimal point followed
// only by zeros; booleans "true" or "false" in any letter case with white space around.
std::string GetString(const IStringDictionaryReader& reader, const std::string& key, const std::string& fallback = {});
int32_t GetInt(const IStringDictionaryReader& reader, const std::string& key, int32_t fallback);
int64_t GetLong(const IStringDictionaryReader& reader, const std::string& key, int64_t fallback);
bool GetBool(const IStringDictionaryReader& reader, const std::string& key, bool fallback);
float GetFloat(const IStringDictionaryReader& reader, const std::string& key, float fallback);
double GetDouble(const IStringDictionaryReader& reader, const std::string& key, double fallback);
foundation::decimal GetDecimal(const IStringDictionaryReader& reader, const std::string& key,
                               const foundation::decimal& fallback);
foundation::DateTime GetDateTime(const IStringDictionaryReader& reader, const std::string& key,
                                 foundation::DateTime fallback);
// A member name (exact case, from `names`) or a number.
template <class E>
E GetEnum(const IStringDictionaryReader& reader, const std::string& key, E fallback,
          std::initializer_list<std::pair<const char*, E>> names) {
  std::string text;
  if (!reader.TryGetString(key, text)) return fallback;
  for (const auto& [name, value] : names) {
    if (text == name) return value;
  }
  return static_cast<E>(GetLong(reader, key, static_cast<int64_t>(fallback)));
}
// A missing key, or a text that is not a JSON list (or object) of texts, gives an empty one; a text
// that does not read is logged.
std::vector<std::string> GetList(const IStringDictionaryReader& reader, const std::string& key);
StringMap GetDictionary(const IStringDictionaryReader& reader, const std::string& key);

}  // namespace fernwake::backend
