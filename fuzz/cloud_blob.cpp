// Feeds arbitrary bytes to the decoding of a pulled cloud save blob, and arbitrary texts through
// the blob codec and back. Decoding never crashes, never yields more than the cap, and a failure
// leaves the text empty; a UTF-8 text survives compress, Base64 and back unchanged, and a text that
// is not UTF-8 is refused on the way back rather than altered.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <span>
#include <string_view>

#include "backend/havrel/havrel_string_compression.h"
#include "fuzz_text.h"
#include "host/text/culture.h"

using fernwake::backend::HavrelCloudSavingExtensions;
using fernwake::backend::HavrelDecodingError;
using fernwake::backend::HavrelStringCompression;
using fernwake::backend::IsValidUtf8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = FuzzInputText(data, size);

  // As a pulled blob, and as the gzip stream inside one.
  for (const std::string& blob :
       {std::string(input), HavrelStringCompression::ToBase64(std::span(data, size))}) {
    std::string text = "stale";
    const bool ok = HavrelCloudSavingExtensions::TryDecompressSaveData(blob, text);
    if (text.size() > HavrelStringCompression::MaxDecompressedBytes) std::abort();
    if (!ok && !host::Cultures::Trim(text).empty()) std::abort();
    if (ok && !IsValidUtf8(text)) std::abort();
  }

  // As a text through the codec and back.
  const std::string encoded = HavrelStringCompression::ToBase64(HavrelStringCompression::Compress(input));
  if (encoded.find('\n') != std::string::npos) std::abort();
  std::string back;
  try {
    back = HavrelStringCompression::Decompress(HavrelStringCompression::FromBase64(encoded));
  } catch (const HavrelDecodingError&) {
    if (IsValidUtf8(input)) std::abort();
    return 0;
  }
  if (!IsValidUtf8(input) || back != input) std::abort();
  if (HavrelStringCompression::FromBase64(HavrelStringCompression::ToBase64(input)) !=
      HavrelStringCompression::ToBytes(input)) {
    std::abort();
  }
  return 0;
}
