#pragma once
// The translator set to a few cultures held in memory: English, Arabic, Persian and Hebrew, each
// with a table of its own. Restores the shipped resources when it goes.

#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/storage/resources.h"

namespace fernwake::ui::testing {

class LocalizedCultures {
 public:
  LocalizedCultures() {
    host::Resources::ClearOverridesForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    std::string xml = "<Cultures>\n";
    for (const char* const* c : kCultures) {
      xml += std::string("<Culture><Name>") + c[1] + "</Name><Identifier>" + c[0] + "</Identifier><NativeName>" + c[0] +
             "</NativeName><TextAsset>T/" + c[0] + "</TextAsset><ISOCode>" + std::string(c[1]).substr(0, 2) +
             "</ISOCode><LocalizationKey>language." + c[0] + "</LocalizationKey></Culture>\n";
      host::Resources::SetOverrideForTesting(std::string("T/") + c[0], std::string(c[2]));
    }
    host::Resources::SetOverrideForTesting("Localization/Cultures", xml + "</Cultures>\n");
    foundation::Localization::ResetForTesting();
  }
  ~LocalizedCultures() {
    foundation::Localization::ResetForTesting();
    host::Resources::ClearOverridesForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
  }
  LocalizedCultures(const LocalizedCultures&) = delete;
  LocalizedCultures& operator=(const LocalizedCultures&) = delete;

  // By identifier: "English", "Arabic", "Persian", "Hebrew".
  static void Use(const std::string& identifier) {
    for (const auto& c : foundation::Localization::AvailableCultures()) {
      if (c->Identifier() == identifier) foundation::Localization::SetCurrentCulture(c);
    }
  }

 private:
  static constexpr const char* kCultures[][3] = {
      {"English", "en-US", "title = Shop\nhello = Hello\n"},
      {"Arabic", "ar-AE", "title = \xD9\x85\xD8\xAA\xD8\xAC\xD8\xB1\n"},  // متجر
      {"Persian", "fa-IR", "title = \xD9\xBE\xD8\xA7\xDA\xA9\n"},          // پاک
      {"Hebrew", "he-IL", "title = \xD7\x97\xD7\xA0\xD7\x95\xD7\xAA\n"},   // חנות
  };
};

}  // namespace fernwake::ui::testing
