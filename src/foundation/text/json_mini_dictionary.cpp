/*
 * Answers typed reads from one decoded JSON object, held by value and searched by key.
 * TryParseJson or TryCastObject builds a dictionary; each read then looks the key up with Find and
 * checks the stored kind through MiniJSONHelper, or through the floating-point read that also
 * takes an integer. A read that finds nothing suitable clears its output and answers false, which
 * the GetValue forms turn into the caller's default. The reads are const and hand out copies, so
 * their results do not depend on the dictionary's lifetime.
 */
#include "foundation/text/json_mini_dictionary.h"

#include <cmath>
#include <limits>

namespace fernwake::foundation {

bool MiniJsonDictionary::TryParseJson(std::optional<std::string_view> json, std::optional<MiniJsonDictionary>& out) {
  out.reset();
  if (!json || json->empty()) return false;
  try {
    return TryCastObject(vrn::Json::Deserialize(*json), out);
  } catch (const JsonParseError&) {
    return false;
  }
}

bool MiniJsonDictionary::TryCastObject(const JsonValue& value, std::optional<MiniJsonDictionary>& out) {
  // The reset comes before the value is looked at, so value must not live inside out. The object
  // is copied into the new dictionary, which is then independent of the tree it came from.
  out.reset();
  const JsonObject* object = value.Get<JsonObject>();
  if (!object) return false;
  out.emplace(*object);
  return true;
}

bool MiniJsonDictionary::TryGetNestedDictionary(std::string_view key, std::optional<MiniJsonDictionary>& out) const {
  // Needed for a missing key: the && below then skips TryCastObject, which would otherwise do the
  // clearing.
  out.reset();
  const JsonValue* v = Find(key);
  return v && TryCastObject(*v, out);
}

// The pointer refers into _jsonDictionary and is good only while that map is unchanged. A key
// stored with a null value still gives a pointer, to a null JsonValue.
const JsonValue* MiniJsonDictionary::Find(std::string_view key) const {
  auto it = _jsonDictionary.find(std::string(key));
  return it == _jsonDictionary.end() ? nullptr : &it->second;
}

namespace {
// Joins lookup and cast so that out is written in both cases: a missing key gives T's zero value
// here, as TryCast does for a wrong kind. When T is JsonValue, a stored null and a missing key
// look the same: null and false.
template <class T>
bool ReadExact(const JsonValue* v, T& out) {
  if (v) return MiniJSONHelper::TryCast(*v, out);
  out = T{};
  return false;
}
}  // namespace

bool MiniJsonDictionary::TryGetValue(std::string_view key, std::string& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, bool& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, int64_t& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, JsonArray& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, JsonObject& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, JsonValue& out) const { return ReadExact(Find(key), out); }
bool MiniJsonDictionary::TryGetValue(std::string_view key, double& out) const {
  return TryGetFloatingPointNumber(key, out);
}

// Reads at 64 bits first, then narrows. 1e39 is a successful read that gives infinity, while a NaN
// goes through the plain cast.
bool MiniJsonDictionary::TryGetValue(std::string_view key, float& out) const {
  double d = 0;
  out = 0;
  if (!TryGetFloatingPointNumber(key, d)) return false;
  // Beyond the 32-bit range the narrowing gives an infinity, as the platform does (a plain cast
  // of such a value is undefined in C++).
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
    out = d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  else
    out = static_cast<float>(d);
  return true;
}

bool MiniJsonDictionary::TryGetValue(std::string_view key, decimal& out) const {
  double d = 0;
  out = decimal();
  if (!TryGetFloatingPointNumber(key, d)) return false;
  try {
    out = decimal::FromDouble(d);
    return true;
  } catch (const std::exception&) {
    // Beyond the decimal range: the read fails like any value of the wrong kind.
    out = decimal();
    return false;
  }
}

bool MiniJsonDictionary::TryGetValue(std::string_view key, int32_t& out) const {
  int64_t v = 0;
  out = 0;
  if (!TryGetIntegerNumber(key, v)) return false;
  // Wraps instead of failing when the number needs more than 32 bits: 4294967297 reads as 1 and
  // 3000000000 as -1294967296.
  out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));  // the low 32 bits
  return true;
}

std::string MiniJsonDictionary::GetValue(std::string_view key, std::string defaultValue) const {
  std::string v;
  return TryGetValue(key, v) ? v : defaultValue;
}
// Without this overload a string literal as default would pick the bool form, since pointer to
// bool is a built-in conversion and beats the one to std::string. A null default counts as an
// empty string.
std::string MiniJsonDictionary::GetValue(std::string_view key, const char* defaultValue) const {
  return GetValue(key, std::string(defaultValue ? defaultValue : ""));
}
bool MiniJsonDictionary::GetValue(std::string_view key, bool defaultValue) const {
  bool v = false;
  return TryGetValue(key, v) ? v : defaultValue;
}
double MiniJsonDictionary::GetValue(std::string_view key, double defaultValue) const {
  return GetFloatingPointNumber(key, defaultValue);
}
float MiniJsonDictionary::GetValue(std::string_view key, float defaultValue) const {
  float v = 0;
  return TryGetValue(key, v) ? v : defaultValue;
}
decimal MiniJsonDictionary::GetValue(std::string_view key, decimal defaultValue) const {
  decimal v;
  if (TryGetValue(key, v)) return v;
  // A stored number reaches decimal through a double, so the default takes the same route and has
  // the same precision. If that conversion throws, the default is returned as given.
  try {
    return decimal::FromDouble(defaultValue.ToDouble());
  } catch (const std::exception&) {
    return defaultValue;
  }
}
int64_t MiniJsonDictionary::GetValue(std::string_view key, int64_t defaultValue) const {
  return GetIntegerNumber(key, defaultValue);
}
int32_t MiniJsonDictionary::GetValue(std::string_view key, int32_t defaultValue) const {
  int32_t v = 0;
  return TryGetValue(key, v) ? v : defaultValue;
}

bool MiniJsonDictionary::TryGetFloatingPointNumber(std::string_view key, double& out) const {
  out = 0;
  const JsonValue* v = Find(key);
  if (!v) return false;
  if (const double* d = v->Get<double>()) {
    out = *d;
    return true;
  }
  // Integers above 2^53 may round on the way: 9007199254740993 reads as 9007199254740992.
  if (const int64_t* i = v->Get<int64_t>()) {
    out = static_cast<double>(*i);
    return true;
  }
  return false;
}

double MiniJsonDictionary::GetFloatingPointNumber(std::string_view key, double defaultValue) const {
  double v = 0;
  return TryGetFloatingPointNumber(key, v) ? v : defaultValue;
}

bool MiniJsonDictionary::TryGetIntegerNumber(std::string_view key, int64_t& out) const {
  return ReadExact(Find(key), out);
}

int64_t MiniJsonDictionary::GetIntegerNumber(std::string_view key, int64_t defaultValue) const {
  int64_t v = 0;
  return TryGetIntegerNumber(key, v) ? v : defaultValue;
}

bool MiniJsonDictionary::TryGetList(std::string_view key, std::optional<std::vector<std::string>>& out) const {
  // TryCastList clears out too, but it does not run when the key is missing.
  out.reset();
  const JsonValue* v = Find(key);
  return v && MiniJSONHelper::TryCastList(*v, out);
}

}  // namespace fernwake::foundation
