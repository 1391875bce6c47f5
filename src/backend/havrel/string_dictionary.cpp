/*
 * Keeps typed values as text in a string map and reads them back. Each setter turns its value into
 * one string for the writer's SetString. The scalar getters fetch the text with TryGetString,
 * parse it, and return the caller's fallback if the key is absent or the text does not parse, so
 * the result alone does not tell these cases apart. Lists and dictionaries are stored as JSON
 * inside a single entry and come back empty on failure. Setter and getter of a type share a text
 * format and have to change together.
 */
#include "backend/havrel/string_dictionary.h"

#include <cmath>
#include <limits>

#include "backend/havrel/havrel_json_reader.h"
#include "foundation/text/json_vrn.h"
#include "foundation/text/json_value.h"
#include "host/core/log.h"

namespace fernwake::backend {

// Leaves value untouched when the key is absent.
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
    // After the point only zeros and signs may follow: "1,234.00" becomes "1234", while "12.5" is
    // refused, not rounded. A second point or a comma in the fraction is refused too.
    if (fraction) {
      if (c == '0') continue;
      // A sign behind the zeros is kept, so "5.0-" is handed on as "5-" and JsonParseInt64 decides
      // on it.
      if (c == '+' || c == '-') {
        plain += c;
        continue;
      }
      return false;
    }
    // Grouping is not checked: "1,2,3" reads as 123.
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

// A stored empty text counts as present and is returned as it is; the fallback is for an absent
// key only.
std::string GetString(const IStringDictionaryReader& reader, const std::string& key, const std::string& fallback) {
  std::string text;
  return reader.TryGetString(key, text) ? text : fallback;
}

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
  // Parsing in 64 bits first makes the overflow visible: 3000000000 parses but exceeds 2147483647,
  // so the fallback is returned, not a wrapped number.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return fallback;
  return static_cast<int32_t>(value);
}

// Accepts "true" and "false" in any letter case and with white space around them. Other texts, "1"
// and "0" included, give the fallback.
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

namespace fernwake::backend {

namespace {

// The float number style: the integer style's separators, and an exponent.
bool ParseReal(std::string_view text, double& out) {
  text = foundation::JsonTrimWhiteSpace(text);
  std::string plain;
  for (char c : text) {
    // Each comma counts as a thousands separator, so "1,234.5" is 1234.5, but a decimal comma is
    // lost: "1,5" reads as 15.
    if (c != ',') plain += c;
  }
  // JSON has no numbers for these values, so they are matched by name, in exactly the spelling and
  // letter case that RealText writes.
  if (plain == "NaN") {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (plain == "Infinity" || plain == "-Infinity") {
    out = plain[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  return foundation::JsonParseDouble(plain, out);
}

std::string RealText(double value, bool single) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // SetFloat's value arrives widened to double. Casting it back loses nothing and selects the
  // float text; as a double, 0.1f is 0.10000000149..., and those extra digits could end up in the
  // entry.
  return single ? foundation::JsonNumberText(static_cast<float>(value)) : foundation::JsonNumberText(value);
}

}  // namespace

void SetFloat(IStringDictionaryWriter& writer, const std::string& key, float value) {
  writer.SetString(key, RealText(value, true));
}
void SetDouble(IStringDictionaryWriter& writer, const std::string& key, double value) {
  writer.SetString(key, RealText(value, false));
}
void SetDecimal(IStringDictionaryWriter& writer, const std::string& key, const foundation::decimal& value) {
  writer.SetString(key, value.ToString());
}
// Stored as the integer from ToBinary, which GetDateTime turns back with TryFromBinary.
void SetDateTime(IStringDictionaryWriter& writer, const std::string& key, foundation::DateTime value) {
  writer.SetString(key, std::to_string(value.ToBinary()));
}

// If serializing throws, SetString is not reached: the error is logged, the caller is not told,
// and an earlier entry under the key stays as it was.
void SetJson(IStringDictionaryWriter& writer, const std::string& key, const foundation::JsonValue& value) {
  try {
    writer.SetString(key, foundation::vrn::Json::Serialize(value));
  } catch (const std::exception& e) {
    host::EngineLog::Error("[StringDictionary]: The value of " + key + " cannot be written as JSON: " + e.what());
  }
}

void SetList(IStringDictionaryWriter& writer, const std::string& key, const std::vector<std::string>& values) {
  foundation::JsonArray array;
  for (const auto& value : values) array.emplace_back(value);
  SetJson(writer, key, foundation::JsonValue(std::move(array)));
}

void SetDictionary(IStringDictionaryWriter& writer, const std::string& key, const StringMap& values) {
  foundation::JsonObject object;
  for (const auto& [name, value] : values) object[name] = value;
  SetJson(writer, key, foundation::JsonValue(std::move(object)));
}

float GetFloat(const IStringDictionaryReader& reader, const std::string& key, float fallback) {
  std::string text;
  double value = 0;
  if (!reader.TryGetString(key, text) || !ParseReal(text, value)) return fallback;
  // A finite number too large for float, such as 1e39, gives the fallback, because casting it
  // would be undefined. Infinity and NaN skip this test and are returned as such.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return fallback;
  return static_cast<float>(value);
}

// A stored "NaN" or "Infinity" is a successful read, so callers can receive a value that is not
// finite.
double GetDouble(const IStringDictionaryReader& reader, const std::string& key, double fallback) {
  std::string text;
  double value = 0;
  if (!reader.TryGetString(key, text) || !ParseReal(text, value)) return fallback;
  return value;
}

foundation::decimal GetDecimal(const IStringDictionaryReader& reader, const std::string& key,
                               const foundation::decimal& fallback) {
  std::string text;
  if (!reader.TryGetString(key, text)) return fallback;
  std::string trimmed(foundation::JsonTrimWhiteSpace(text));
  // A trailing sign is moved to the front for the decimal reader.
  if (!trimmed.empty() && (trimmed.back() == '-' || trimmed.back() == '+')) {
    // Turns "12.5-" into "-12.5". Commas are not removed here, unlike in the integer and float
    // readers.
    trimmed = std::string(1, trimmed.back()) + trimmed.substr(0, trimmed.size() - 1);
  }
  auto value = foundation::decimal::Parse(trimmed);
  return value ? *value : fallback;
}

// Can fail at two points with the same result: the text is not an integer, or the integer is not
// one TryFromBinary accepts. The text goes to the parser without the trimming the other number
// readers do.
foundation::DateTime GetDateTime(const IStringDictionaryReader& reader, const std::string& key,
                                 foundation::DateTime fallback) {
  std::string text;
  int64_t binary = 0;
  if (!reader.TryGetString(key, text) || !foundation::JsonParseInt64(text, binary)) return fallback;
  auto value = foundation::DateTime::TryFromBinary(binary);
  return value ? *value : fallback;
}

namespace {

// An absent key and unreadable text both give nullopt, but only the second is logged, since a
// missing entry is an ordinary case.
std::optional<foundation::JsonValue> StoredJson(const IStringDictionaryReader& reader, const std::string& key) {
  std::string text;
  if (!reader.TryGetString(key, text)) return std::nullopt;
  std::string error;
  auto value = ReadAnswerJson(text, error);
  if (!value) host::EngineLog::Error("[StringDictionary]: The text of " + key + " is not JSON: " + error + ".");
  return value;
}

}  // namespace

std::vector<std::string> GetList(const IStringDictionaryReader& reader, const std::string& key) {
  std::vector<std::string> out;
  auto value = StoredJson(reader, key);
  if (!value) return out;
  // Get yields null when the JSON is of another kind. The pointer refers into value, which
  // therefore has to outlive the loop below.
  const auto* array = value->Get<foundation::JsonArray>();
  if (!array) {
    host::EngineLog::Error("[StringDictionary]: The text of " + key + " is not a JSON list.");
    return out;
  }
  for (const auto& element : *array) {
    // Elements that are not strings are skipped silently: ["a", 1, "b"] gives "a" and "b", so
    // positions and size may differ from the stored list.
    if (const auto* text = element.Get<std::string>()) out.push_back(*text);
  }
  return out;
}

StringMap GetDictionary(const IStringDictionaryReader& reader, const std::string& key) {
  StringMap out;
  auto value = StoredJson(reader, key);
  if (!value) return out;
  const auto* object = value->Get<foundation::JsonObject>();
  if (!object) {
    host::EngineLog::Error("[StringDictionary]: The text of " + key + " is not a JSON object.");
    return out;
  }
  for (const auto& [name, element] : *object) {
    // Members whose value is not a string are left out, so {"a": "x", "b": 2} yields only "a".
    if (const auto* text = element.Get<std::string>()) out[name] = *text;
  }
  return out;
}

}  // namespace fernwake::backend
