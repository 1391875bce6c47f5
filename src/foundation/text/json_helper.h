#pragma once
// Path reads ("a.b[2]") over a value decoded by JsonTool. A wrong path answers nothing or the
// default; indexing something that is not a list, or outside a list, throws JsonPathError.

#include "foundation/text/json_value.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::foundation {

class JsonPathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonHelper {
 public:
  // Decodes the text with JsonTool; a failed decode leaves an absent root.
  explicit JsonHelper(std::string_view json);
  explicit JsonHelper(const char* json) : JsonHelper(std::string_view(json ? json : "")) {}
  explicit JsonHelper(const std::string& json) : JsonHelper(std::string_view(json)) {}
  explicit JsonHelper(JsonValue value) : _jsonObj(std::move(value)) {}

  const JsonValue& Root() const { return _jsonObj; }

  std::optional<JsonHelper> GetObject(std::string_view path) const;
  std::optional<JsonArray> GetArrayAsList(std::string_view path) const;
  int GetArrayCount(std::string_view path) const;
  std::optional<std::vector<int32_t>> GetIntArray(std::string_view path) const;
  std::string GetString(std::string_view path, std::string defaultValue = {}) const;
  int32_t GetInt(std::string_view path, int32_t defaultValue = 0) const;
  uint32_t GetUInt(std::string_view path, uint32_t defaultValue = 0) const;
  double GetDouble(std::string_view path, double defaultValue = 0) const;
  bool GetBool(std::string_view path, bool defaultValue = false) const;

 private:
  // The value at the path, or nullptr when nothing (or null) is there.
  const JsonValue* Find(std::string_view path) const;
  JsonValue _jsonObj;
};

}  // namespace fernwake::foundation
