#pragma once
// Text-to-text dictionaries with typed text forms: the backend's form fields are built with them.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/ordered_map.h"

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

// Each gives `fallback` when the key is missing or its text does not read. Numbers accept white
// space around them, a leading or trailing sign, thousands separators and a decimal point followed
// only by zeros; booleans "true" or "false" in any letter case with white space around.
int32_t GetInt(const IStringDictionaryReader& reader, const std::string& key, int32_t fallback);
int64_t GetLong(const IStringDictionaryReader& reader, const std::string& key, int64_t fallback);
bool GetBool(const IStringDictionaryReader& reader, const std::string& key, bool fallback);

}  // namespace fernwake::backend
