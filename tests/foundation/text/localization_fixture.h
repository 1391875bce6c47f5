/*
 * Puts resources, device languages and Localization into a known state around each test and helps
 * to build culture lists and tables. That state is process-wide, so it is cleared both before and
 * after a test. Cultures and tables are loaded on use after the reset, so a test sets its
 * resources and languages before its first lookup.
 */
#pragma once
// A fresh translator per test: resources in memory, device languages scripted, log captured.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/storage/resources.h"

namespace fernwake::foundation::testing {

// A culture list holding one entry per (identifier, name, text asset) triple.
inline std::string CultureXml(const std::vector<std::vector<std::string>>& entries) {
  std::string xml = "<Cultures>\n";
  for (const auto& e : entries) {
    // The ISO code is the first two letters of the name, en for en-US. An empty third item leaves
    // the TextAsset element out altogether. Nothing is escaped, so items must not hold markup
    // characters.
    xml += "  <Culture><Name>" + e[1] + "</Name><Identifier>" + e[0] + "</Identifier><NativeName>" + e[0] +
           "</NativeName>" + (e[2].empty() ? std::string() : "<TextAsset>" + e[2] + "</TextAsset>") + "<ISOCode>" + e[1].substr(0, 2) +
           "</ISOCode><LocalizationKey>language." + e[0] + "</LocalizationKey></Culture>\n";
  }
  return xml + "</Cultures>\n";
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::Resources::ClearOverridesForTesting();
    SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    Localization::ResetForTesting();
  }
  void TearDown() override {
    Localization::ResetForTesting();
    host::Resources::ClearOverridesForTesting();
    // nullopt ends the scripting, so the next read asks the device again.
    SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
  }

  static void SetResource(const std::string& path, std::optional<std::string> text) {
    host::Resources::SetOverrideForTesting(path, std::move(text));
  }
  static void SetLanguages(std::vector<std::string> languages) {
    SystemLocale::SetDefaultLanguagesForTesting(std::move(languages));
  }
  // English and one more language, with the given tables.
  static void TwoLanguages(const std::string& english, const std::string& other, const std::string& otherName = "de-DE") {
    SetResource("Localization/Cultures",
                CultureXml({{"English", "en-US", "T/English"}, {"Other", otherName, "T/Other"}}));
    SetResource("T/English", english);
    SetResource("T/Other", other);
  }
  // Returns the listed object itself, because SetCurrentCulture refuses a copy with equal fields.
  // An unknown identifier gives nullptr.
  static Localization::CulturePtr CultureNamed(const std::string& identifier) {
    for (const auto& c : Localization::AvailableCultures()) {
      if (c->Identifier() == identifier) return c;
    }
    return nullptr;
  }

  host::LogCapture log;
};

}  // namespace fernwake::foundation::testing
