/*
 * Checks how parallel arrays of locales and texts become a cache, and how a text is picked from it
 * for the current language. Loading pairs the arrays by index; a lookup fills an empty cache and
 * then tries the current culture, with English as an optional second choice.
 */
#include "app/settings/json_localization.h"

#include <gtest/gtest.h>

#include "foundation/text/localization_fixture.h"

namespace fernwake::app {
namespace {

using foundation::Localization;
using Texts = std::optional<std::vector<std::string>>;

class JSONLocalizationTest : public foundation::testing::LocalizationTest {
 protected:
  // The base set-up runs first, then the culture list is put in place. "Third" is a known language
  // that has no text in the tests, which forces the fallback.
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", ""},
                                                                          {"Other", "de-DE", ""},
                                                                          {"Third", "fr-FR", ""}}));
  }
};

TEST_F(JSONLocalizationTest, TheCurrentLanguageWinsThenEnglishWhenAllowed) {
  const Texts locales = std::vector<std::string>{"English", "Other"};
  const Texts texts = std::vector<std::string>{"Hello", "Hallo"};
  JSONLocalization::Cache cache;
  Localization::SetCurrentCulture(CultureNamed("Other"));
  EXPECT_EQ(JSONLocalization::GetLocalization(locales, texts, cache, false), "Hallo");

  // The last argument allows the English fallback. Without it a missing language gives no value
  // rather than an empty text.
  Localization::SetCurrentCulture(CultureNamed("Third"));
  EXPECT_EQ(JSONLocalization::GetLocalization(locales, texts, cache, true), "Hello");
  EXPECT_EQ(JSONLocalization::GetLocalization(locales, texts, cache, false), std::nullopt);
}

TEST_F(JSONLocalizationTest, TheCacheIsFilledOnceFromWhatBothArraysHave) {
  struct Case {
    const char* name;
    Texts locales;
    Texts texts;
    std::vector<std::pair<std::string, std::string>> cached;
  };
  // Pairs stop at the shorter array, so "Other" without a text is dropped. If either array is
  // missing or empty, the cache stays empty.
  const Case cases[] = {
      {"a locale named twice keeps its first text",
       std::vector<std::string>{"English", "Other", "English"}, std::vector<std::string>{"first", "zwei", "second"},
       {{"English", "first"}, {"Other", "zwei"}}},
      {"more locales than texts", std::vector<std::string>{"English", "Other"}, std::vector<std::string>{"only"},
       {{"English", "only"}}},
      {"no texts", std::vector<std::string>{"English"}, std::nullopt, {}},
      {"no locales", std::nullopt, std::vector<std::string>{"x"}, {}},
      {"empty locales", std::vector<std::string>{}, std::vector<std::string>{"x"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JSONLocalization::Cache cache;
    JSONLocalization::LoadLocalization(c.locales, c.texts, cache);
    std::vector<std::pair<std::string, std::string>> cached(cache.begin(), cache.end());
    EXPECT_EQ(cached, c.cached);
  }

  // A filled cache is reused as it is.
  JSONLocalization::Cache cache;
  // Since the cache is not empty, the arrays are not read and "new" is ignored. Changed texts
  // therefore need an empty cache.
  cache.emplace("English", "kept");
  EXPECT_EQ(JSONLocalization::GetLocalization(std::vector<std::string>{"English"},
                                              std::vector<std::string>{"new"}, cache, false),
            "kept");
}

}  // namespace
}  // namespace fernwake::app
