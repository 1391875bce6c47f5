/*
 * Reads values out of a decoded JSON document by paths such as "a.b[2].c". The typed getters share
 * one path lookup and then convert what it finds, falling back to a default or an empty optional
 * when the path leads nowhere or to null. Indexing a value that is not a list, or outside a list,
 * throws instead, so getters with a default can throw as well.
 */
#include "foundation/text/json_helper.h"

#include "foundation/text/json_tool.h"
#include "host/text/ascii.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fernwake::foundation {

namespace {

// Cuts at any one character of `separators` and keeps empty pieces, so the result has at least one
// element. "items[2]" cut at "[]" gives "items", "2" and "". The pieces are views into `text`,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// Truncated toward zero; beyond the 32-bit range it saturates and NaN gives 0 (a plain cast of
// such a value is undefined in C++).
int32_t TruncateToInt32(double d) {
  if (std::isnan(d)) return 0;
  // Both limits are exact as doubles, so whatever passes these checks fits after truncation: 3.9
  // gives 3 and -3.9 gives -3.
  if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(d);
}

}  // namespace

JsonHelper::JsonHelper(std::string_view json) {
  bool success = false;
  JsonValue value = JsonTool::Decode(json, success);
  // When decoding reports failure its result is dropped and _jsonObj keeps its initial value.
  if (success) _jsonObj = std::move(value);
}

// The returned pointer leads into _jsonObj and is valid as long as that value is neither changed
// nor destroyed. An empty path gives the root.
const JsonValue* JsonHelper::Find(std::string_view path) const {
  const JsonValue* current = &_jsonObj;
  for (std::string_view segment : Split(path, ".")) {
    // Empty segments are skipped, so "a..b" reads like "a.b".
    if (segment.empty()) continue;
    std::vector<std::string_view> pieces = Split(segment, "[]");
    // The name is empty for a segment such as "[2]", which indexes the current value directly.
    if (!pieces[0].empty()) {
      const JsonObject* map = current->Get<JsonObject>();
      if (!map) return nullptr;
      auto it = map->find(std::string(pieces[0]));
      if (it == map->end() || it->second.IsNull()) return nullptr;
      current = &it->second;
    }
    if (pieces.size() > 1) {
      int32_t index = 0;
      // An index that is not a number counts as a missing path, unlike one out of range, which
      // throws.
      if (!JsonParseInt32(pieces[1], index)) return nullptr;
      const JsonArray* list = current->Get<JsonArray>();
      if (!list) throw JsonPathError("JSON path '" + std::string(path) + "' indexes a value that is not a list");
      if (index < 0 || static_cast<size_t>(index) >= list->size())
        throw JsonPathError("JSON path '" + std::string(path) + "' indexes outside a list of " +
                            std::to_string(list->size()) + " elements");
      current = &(*list)[static_cast<size_t>(index)];
    }
  }
  return current->IsNull() ? nullptr : current;
}

std::optional<JsonHelper> JsonHelper::GetObject(std::string_view path) const {
  const JsonValue* v = Find(path);
  if (!v) return std::nullopt;
  // The found value becomes the root of a new helper, whose paths start from there. Its type is
  // not checked, so a list or a plain value is wrapped too.
  return std::optional<JsonHelper>(std::in_place, *v);
}

std::optional<JsonArray> JsonHelper::GetArrayAsList(std::string_view path) const {
  const JsonValue* v = Find(path);
  if (!v) return std::nullopt;
  const JsonArray* list = v->Get<JsonArray>();
  if (!list) throw JsonPathError("JSON path '" + std::string(path) + "' holds a value that is not a list");
  return *list;
}

int JsonHelper::GetArrayCount(std::string_view path) const {
  std::optional<JsonArray> list = GetArrayAsList(path);
  // A missing list and an empty one both give 0; a value that is not a list throws in
  // GetArrayAsList.
  return list ? static_cast<int>(std::min<size_t>(list->size(), std::numeric_limits<int>::max())) : 0;
}

std::optional<std::vector<int32_t>> JsonHelper::GetIntArray(std::string_view path) const {
  std::optional<JsonArray> list = GetArrayAsList(path);
  if (!list) return std::nullopt;
  std::vector<int32_t> result;
  result.reserve(list->size());
  for (const JsonValue& v : *list) {
    // Elements that are neither number nor string stay 0 instead of being skipped, so positions
    // match those of the JSON list.
    int32_t item = 0;
    if (const double* d = v.Get<double>())
      item = TruncateToInt32(*d);
    else if (const std::string* s = v.Get<std::string>())
      JsonParseInt32(*s, item);  // 0 when it does not parse
    result.push_back(item);
  }
  return result;
}

std::string JsonHelper::GetString(std::string_view path, std::string defaultValue) const {
  const JsonValue* v = Find(path);
  if (!v) return defaultValue;
  if (const std::string* s = v->Get<std::string>()) return *s;
  // Numbers are turned into text, while booleans, lists and objects give the default. An empty
  // string is returned as it is.
  if (const double* d = v->Get<double>()) return JsonNumberText(*d);
  return defaultValue;
}

int32_t JsonHelper::GetInt(std::string_view path, int32_t defaultValue) const {
  const JsonValue* v = Find(path);
  if (!v) return defaultValue;
  if (const double* d = v->Get<double>()) return TruncateToInt32(*d);
  if (const std::string* s = v->Get<std::string>()) {
    int32_t parsed = 0;
    // A string that does not parse gives the default here, not 0 as in GetIntArray.
    return JsonParseInt32(*s, parsed) ? parsed : defaultValue;
  }
  return defaultValue;
}

uint32_t JsonHelper::GetUInt(std::string_view path, uint32_t defaultValue) const {
  // The default survives the trip through int32_t: 4294967295 becomes -1 and converts back to
  // 4294967295.
  return static_cast<uint32_t>(GetInt(path, static_cast<int32_t>(defaultValue)));
}

double JsonHelper::GetDouble(std::string_view path, double defaultValue) const {
  const JsonValue* v = Find(path);
  if (!v) return defaultValue;
  if (const double* d = v->Get<double>()) return *d;
  if (const std::string* s = v->Get<std::string>()) {
    double parsed = 0;
    return JsonParseDouble(*s, parsed) ? parsed : defaultValue;
  }
  return defaultValue;
}

bool JsonHelper::GetBool(std::string_view path, bool defaultValue) const {
  const JsonValue* v = Find(path);
  if (!v) return defaultValue;
  if (const bool* b = v->Get<bool>()) return *b;
  if (const std::string* s = v->Get<std::string>()) {
    if (host::EqualsIgnoreAsciiCase(*s, "true")) return true;
    if (host::EqualsIgnoreAsciiCase(*s, "false")) return false;
  }
  // Numbers are not read as booleans, so 1 ends here with the default, as does a string other than
  // "true" or "false".
  return defaultValue;
}

}  // namespace fernwake::foundation
