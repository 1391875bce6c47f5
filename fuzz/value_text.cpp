// Feeds arbitrary text to the decimal reader and the Base64 decoder. Neither may crash; whatever
// they accept must survive a round trip through its own text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/values/base64.h"
#include "foundation/values/decimal.h"

using namespace fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto value = decimal::Parse(text)) {
    const std::string shown = value->ToString();
    auto again = decimal::Parse(shown);
    if (!again || *again != *value || again->ToString() != shown) std::abort();
    const auto bits = value->GetBits();
    auto rebuilt = decimal::FromBits(bits[0], bits[1], bits[2], bits[3]);
    if (!rebuilt || rebuilt->GetBits() != bits) std::abort();
    (void)value->ToDouble();
  }

  if (auto bytes = Base64Decode(text)) {
    const std::string encoded = Base64Encode(*bytes);
    auto again = Base64Decode(encoded);
    if (!again || *again != *bytes) std::abort();
  }
  return 0;
}
