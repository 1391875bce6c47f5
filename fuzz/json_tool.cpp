// Feeds arbitrary text to the strict JSON decoder and the path reads: a decode never throws,
// and what decodes encodes to a text that decodes to the same value.
#include "foundation/text/json_helper.h"
#include "foundation/text/json_tool.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bool success = false;
  JsonValue value = JsonTool::Decode(text, success);
  if (success) {
    std::optional<std::string> encoded = JsonTool::Encode(value);
    if (!encoded) std::abort();
    bool again = false;
    if (!(JsonTool::Decode(*encoded, again) == value) || !again) std::abort();
  }
  JsonHelper helper(value);
  for (const char* path : {"", "a", "a.b", "[0]", "a[1].b", "a.b[2]", "[0][1]"}) {
    try {
      helper.GetInt(path);
      helper.GetString(path);
      helper.GetDouble(path);
      helper.GetBool(path);
      helper.GetIntArray(path);
    } catch (const JsonPathError&) {
    }
  }
  return 0;
}
