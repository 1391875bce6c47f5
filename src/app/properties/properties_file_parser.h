#pragma once
// Reads the balance file ("fern.objects.properties" among the app's resources) into a balance key
// tree and applies the server overrides.
//
// Line grammar: a line whose first character is "#" is a comment (only column 0 counts); otherwise
// the first "=" splits key and value, both trimmed of white space (a CR of a CR LF line end goes
// with the trimming); a line without "=" or starting with "=" is skipped. The value may hold more
// "=" and may be empty. No escapes, quoting or continuation lines. A full key given twice throws
// DuplicateKeyError (only "type" may repeat; the last one wins).

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/properties/property_dictionary.h"
#include "app/properties/property_override_provider.h"

namespace fernwake::app {

class PropertiesFileParser {
 public:
  static constexpr std::string_view PropertiesFileName = "fern.objects.properties";

  using Providers = std::span<const IPropertyOverrideProvider* const>;

  // The balance file with the providers' overrides, in provider order; source is set to
  // "Resources". allowLocalOverrides has no effect (there are no local override files).
  static std::unique_ptr<PropertyDictionary> LoadProperties(Providers providers, bool allowLocalOverrides,
                                                            std::string& source);
  static std::unique_ptr<PropertyDictionary> LoadFromResources(Providers providers);
  // The file's text; throws PropertyError "Unable to load properties file: fern.objects.properties"
  // when the resource is missing.
  static std::string LoadFromAsset();

  // Splits at each line feed. No providers: no overrides.
  static std::unique_ptr<PropertyDictionary> ParsePropertyFileFormat(std::string_view text, Providers providers = {});
  static std::unique_ptr<PropertyDictionary> ParsePropertyFileFormat(std::span<const std::string> lines,
                                                                     Providers providers = {});
};

}  // namespace fernwake::app
