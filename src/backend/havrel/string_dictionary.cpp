#include "backend/havrel/string_dictionary.h"

#include <limits>

#include "foundation/text/json_value.h"

namespace fernwake::backend {

bool StringDictionaryBuilder::TryGetString(const std::string& key, std::string& value) const {
  const auto found = _map.find(key);
  if (found == _map.end()) return false;
  value = found->second;
  return true;
}

void SetInt(IStringDictionaryWriter& writer, const std::string& key, int32_t value) {
  writer.SetString(key, std::to_string(value));
}
void SetLong(IStringDictionaryWriter& writer, const std::string& key, int64_t value) {
  writer.SetString(key, std::to_string(value));
}
void SetBool(IStringDictionaryWriter& writer, const std::string& key, bool value) {
  writer.SetString(key, value ? "true" : "false");
}

namespace {

// The invariant integer number style: the thousands separators and a zero-only fraction are
// dropped before the plain reader sees the text.
bool ParseInteger(std::string_view text, int64_t& out) {
  text = foundation::JsonTrimWhiteSpace(text);
  std::string plain;
  bool fraction = false;
  for (char c : text) {
    if (fraction) {
      if (c == '0') continue;
      if (c == '+' || c == '-') {
        plain += c;
        continue;
      }
      return false;
    }
    if (c == ',') continue;
    if (c == '.') {
      fraction = true;
      continue;
    }
    plain += c;
  }
  return foundation::JsonParseInt64(plain, out);
}

}  // namespace

int64_t GetLong(const IStringDictionaryReader& reader, const std::string& key, int64_t fallback) {
  std::string text;
  int64_t value = 0;
  if (!reader.TryGetString(key, text) || !ParseInteger(text, value)) return fallback;
  return value;
}

int32_t GetInt(const IStringDictionaryReader& reader, const std::string& key, int32_t fallback) {
  std::string text;
  int64_t value = 0;
  if (!reader.TryGetString(key, text) || !ParseInteger(text, value)) return fallback;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return fallback;
  return static_cast<int32_t>(value);
}

bool GetBool(const IStringDictionaryReader& reader, const std::string& key, bool fallback) {
  std::string text;
  if (!reader.TryGetString(key, text)) return fallback;
  std::string lower(foundation::JsonTrimWhiteSpace(text));
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower == "true") return true;
  if (lower == "false") return false;
  return fallback;
}

}  // namespace fernwake::backend
