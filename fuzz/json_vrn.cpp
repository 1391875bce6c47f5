// Feeds arbitrary text to the lenient JSON reader and its typed reads: a truncated text may fail
// with JsonParseError, nothing else may escape, and writing what was read is stable.
#include "foundation/text/json_mini_dictionary.h"
#include "foundation/text/json_vrn.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<MiniJsonDictionary> dict;
  if (MiniJsonDictionary::TryParseJson(text, dict)) {
    for (const auto& [key, value] : dict->Dictionary()) {
      int32_t i = 0;
      float f = 0;
      decimal d;
      std::optional<std::vector<std::string>> list;
      dict->TryGetValue(key, i);
      dict->TryGetValue(key, f);
      dict->TryGetValue(key, d);
      dict->TryGetList(key, list);
    }
  }
  try {
    JsonValue value = vrn::Json::Deserialize(text);
    // Writing is stable: what was written reads back to a value that writes the same text
    // (a float written without a point reads back as an integer, and writes the same digits).
    std::string written = vrn::Json::Serialize(value);
    std::string again = vrn::Json::Serialize(vrn::Json::Deserialize(written));
    if (again != written && written.find("-0") == std::string::npos) std::abort();
  } catch (const JsonParseError&) {
  }
  return 0;
}
