// Feeds arbitrary text to the translation-file reader, then uses every value read as a composite
// format and checks its placeholders. Only FormatError may leave the formatter.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

using namespace fernwake::foundation;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  // The first byte picks the expected placeholder count; the rest is the file.
  const int32_t expected = static_cast<int32_t>(data[0] % 8) - 1;
  host::Resources::SetOverrideForTesting("Fuzz/Translations",
                                         std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::unordered_map<std::string, std::string> table;
  Localization::ReadTranslations(std::string("Fuzz/Translations"), table);

  const std::vector<std::string> args{"a", "\xC3\xA9t\xC3\xA9", ""};
  for (const auto& [key, value] : table) {
    try {
      (void)formatting::FormatComposite(value, args);
    } catch (const FormatError&) {
    }
    std::optional<std::string> error;
    (void)LocalizationUtilities::TryValidateFormatPlaceholders(std::make_shared<RawLiteralString>(value), expected,
                                                               error);
  }
  return 0;
}
