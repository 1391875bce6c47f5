/*
 * Follows the path from culture list to translated words: reading the list, picking the starting
 * culture from the device languages, loading a table on a switch, and looking keys up. A lookup
 * tries the current culture's table, then the English one, and at last gives back the key itself.
 * Fallbacks are reported through the log, so the tests check messages as well as results and clear
 * the log where an old message could satisfy a later check.
 */
#include "foundation/text/localization.h"

#include <gtest/gtest.h>

#include "foundation/collections/list_queries.h"

#include "localization_fixture.h"

namespace fernwake::foundation::testing {
namespace {

using host::LogLevel;

TEST_F(LocalizationTest, ReadsCulturesInFileOrderWithTheirFields) {
  SetResource("Localization/Cultures",
              "<?xml version=\"1.0\"?>\n<Cultures>\n"
              "  <Culture><Name>en-US</Name><Name>en-GB</Name><Identifier>English</Identifier>"
              "<NativeName>English</NativeName><TextAsset>T/en</TextAsset><ISOCode>en</ISOCode>"
              "<LocalizationKey>language.english</LocalizationKey></Culture>\n"
              "  <Culture><Name>de-DE</Name><Identifier>German</Identifier><NativeName>Deutsch</NativeName>"
              "<TextAsset>T/de</TextAsset><ISOCode>de</ISOCode><LocalizationKey>language.german</LocalizationKey>"
              "</Culture>\n</Cultures>");
  const auto& cultures = Localization::AvailableCultures();
  ASSERT_EQ(cultures.size(), 2u);
  EXPECT_EQ(cultures[0]->Identifier(), "English");
  // Repeated Name elements add up in file order, and the first supplies Info(): en-US, with en-GB
  // as a further name.
  EXPECT_EQ(cultures[0]->Names(), (std::vector<std::string>{"en-US", "en-GB"}));
  EXPECT_EQ(cultures[0]->Info().name, "en-US");
  EXPECT_EQ(cultures[1]->NativeName()->Translate(), "Deutsch");
  EXPECT_EQ(cultures[1]->TextAssetName(), "T/de");
  EXPECT_EQ(cultures[1]->ISOCode(), "de");
  EXPECT_EQ(cultures[1]->LocalizationKey(), "language.german");
  EXPECT_EQ(cultures[1]->ToString(),
            "Culture: [Name=\"de-DE\", TextAssetName=\"T/de\", Identifier=\"German\", NativeName=\"[Literal=Deutsch]\"]");
  EXPECT_TRUE(Localization::ContainsCulture("German"));
  EXPECT_FALSE(Localization::ContainsCulture("german"));
  EXPECT_TRUE(Localization::ContainsCulture(cultures[1]));
}

// Of the six Culture entries only the last survives. A missing name, identifier or native name
// drops an entry, as do an empty name and the unknown xx-QQ; a missing text asset or ISO code only
// warns. A second Identifier replaces the first, so First becomes Dutch.
TEST_F(LocalizationTest, BadCultureEntriesAreSkippedWithTheirMessages) {
  SetResource("Localization/Cultures",
              "<Cultures>"
              "<Language/>"
              "<Culture><Identifier>NoNames</Identifier><NativeName>x</NativeName></Culture>"
              "<Culture><Name>fr-FR</Name><NativeName>Français</NativeName><TextAsset>T/fr</TextAsset>"
              "<ISOCode>fr</ISOCode><LocalizationKey>k</LocalizationKey></Culture>"
              "<Culture><Name>it-IT</Name><Identifier>Italian</Identifier><TextAsset>T/it</TextAsset>"
              "<ISOCode>it</ISOCode><LocalizationKey>k</LocalizationKey></Culture>"
              "<Culture><Name>xx-QQ</Name><Identifier>Made up</Identifier><NativeName>x</NativeName></Culture>"
              "<Culture><Name></Name><Identifier>Empty name</Identifier><NativeName>x</NativeName></Culture>"
              "<Culture><Name>nl-NL</Name><Identifier>First</Identifier><Identifier>Dutch</Identifier>"
              "<NativeName>Nederlands</NativeName></Culture>"
              "</Cultures>");
  const auto& cultures = Localization::AvailableCultures();
  ASSERT_EQ(cultures.size(), 1u);
  EXPECT_EQ(cultures[0]->Identifier(), "Dutch");
  // The optional fields differ when absent: the text asset is nullopt, the ISO code is empty text.
  EXPECT_EQ(cultures[0]->TextAssetName(), std::nullopt);
  EXPECT_EQ(cultures[0]->ISOCode(), "");

  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: Encountered an unexpected element in Cultures: Language"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No Names encountered for a Culture (skipping)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No Identifier encountered for a Culture"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No NativeName encountered for a Culture"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "PLAVO Localization: Encountered a second Identifier node for a Culture (existing Identifier 'First')"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No TextAssetName encountered for a Culture"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No ISOCode encountered for a Culture"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "xx-QQ"));
  // The entry without an identifier is never offered nor made current.
  EXPECT_FALSE(Localization::ContainsCulture(""));
  // The device asks for en, which no listed culture matches, and there is no English entry to fall
  // back to, so the one culture left is taken.
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "Dutch");
}

// A list that is missing, has the wrong root or is malformed is replaced by a single built-in
// en-US culture, so there is still a current culture and lookups still answer.
TEST_F(LocalizationTest, MissingOrBrokenCultureListGivesTheBuiltInEnglish) {
  struct Case {
    const char* name;
    std::optional<std::string> resource;
    const char* error;
  } cases[] = {
      {"missing", std::nullopt, "Could not find the culture list"},
      {"wrong root", "<Languages><Culture/></Languages>", "PLAVO Localization: Unexpected document element: Languages"},
      {"cut off", "<Cultures><", "PLAVO Localization: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list is kept once read; without this reset the second row would still see the first
    // row's result. Clearing the log likewise stops an old error from passing the check.
    Localization::ResetForTesting();
    log.Clear();
    SetResource("Localization/Cultures", c.resource);
    const auto& cultures = Localization::AvailableCultures();
    ASSERT_EQ(cultures.size(), 1u);
    EXPECT_EQ(cultures[0]->Identifier(), "English");
    EXPECT_EQ(cultures[0]->Names(), std::vector<std::string>{"en-US"});
    EXPECT_EQ(cultures[0]->ISOCode(), "en");
    EXPECT_EQ(cultures[0]->TextAssetName(), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    EXPECT_EQ(Localization::TranslateInternal("hello"), "hello");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PLAVO Localization: Not even English has a translation for hello"));
  }
}

TEST_F(LocalizationTest, TranslationLinesFollowTheFileRules) {
  SetLanguages({"de"});
  TwoLanguages(
      "",
      "\xEF\xBB\xBF"
      "first = one\r\n"
      "a = b = c\r"
      "=empty key\n"
      "\n"
      "   \n"
      "no equals here\n"
      "slashes = x\\\\n\\n\\t\\q\n"
      "tail = ends\\\n"
      "dup = old\n"
      "dup = new\n"
      "  spaced\t=\t value \t\n");
  // Found only if the byte order mark is dropped; otherwise it would become part of the first key.
  EXPECT_EQ(Localization::TranslateInternal("first"), "one");
  EXPECT_EQ(Localization::TranslateInternal("a"), "b = c");
  EXPECT_EQ(Localization::TranslateInternal(""), "empty key");
  EXPECT_EQ(Localization::TranslateInternal("slashes"), "x\\n\n\t\\q");
  EXPECT_EQ(Localization::TranslateInternal("tail"), "ends\\");
  EXPECT_EQ(Localization::TranslateInternal("dup"), "new");
  EXPECT_EQ(Localization::TranslateInternal("spaced"), "value");
  EXPECT_FALSE(log.Contains(LogLevel::Error, "first"));

  // Lines count from 1, and \r\n, a lone \r and a lone \n each end one line. The empty line is
  // number 4 and counts too, so the line of spaces is 5, "no equals here" is 6 and the second dup
  // is 10.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No equals character found in translation (T/Other at line 5)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No equals character found in translation (T/Other at line 6)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: Found unknown escape sequence \\q (T/Other at line 7)"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: Duplicate translation found for 'dup' (T/Other at line 10)"));
  size_t escapes = 0, duplicates = 0;
  for (const auto& t : log.Texts(LogLevel::Warning)) {
    escapes += t.find("unknown escape") != std::string::npos;
    duplicates += t.find("Duplicate") != std::string::npos;
  }
  EXPECT_EQ(escapes, 1u);
  EXPECT_EQ(duplicates, 1u);
}

TEST_F(LocalizationTest, LookupsFallBackToEnglishThenToTheKey) {
  TwoLanguages("both = English both\nonly_en = English only\n", "both = Andere\n");
  SetLanguages({"de"});
  ASSERT_EQ(Localization::CurrentCulture()->Identifier(), "Other");
  EXPECT_EQ(Localization::TranslateInternal("both"), "Andere");
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());

  EXPECT_EQ(Localization::TranslateInternal("only_en"), "English only");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: No translation found for 'only_en'; falling back to English"));
  EXPECT_EQ(Localization::TranslateInternal("nowhere"), "nowhere");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PLAVO Localization: Not even English has a translation for nowhere"));
  // ContainsKey counts the English table too: only_en is absent from T/Other.
  EXPECT_TRUE(Localization::ContainsKey("only_en"));
  EXPECT_TRUE(Localization::ContainsKey("both"));
  EXPECT_FALSE(Localization::ContainsKey("nowhere"));
}

// One table is tried in full before the other. For 5 apples T/Other has no apple$5, apple$n or
// apple, so English is asked and its apple$n answers. For 5 plums the bare plum in T/Other wins,
// though English has the closer plum$n. Zero and negative counts are ordinary exact counts, as
// apple$0 and apple$-2 show.
TEST_F(LocalizationTest, PluralLookupTriesExactCountThenNThenBareKeyInEachTable) {
  TwoLanguages("apple$1 = en apple\napple$n = en apples\npear = en pear\nplum$n = en plums\n",
               "apple$1 = ein Apfel\napple$0 = keine Äpfel\napple$-2 = minus zwei\nplum = Pflaume\n");
  SetLanguages({"de"});
  struct Case {
    const char* key;
    int64_t count;
    const char* text;
    bool fellBack;
  } cases[] = {
      {"apple", 1, "ein Apfel", false},
      {"apple", 0, "keine Äpfel", false},
      {"apple", -2, "minus zwei", false},
      {"apple", 5, "en apples", true},
      {"plum", 5, "Pflaume", false},
      {"pear", 1, "en pear", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "$" + std::to_string(c.count));
    log.Clear();
    EXPECT_EQ(Localization::TranslatePluralInternal(c.key, c.count), c.text);
    // The warning must appear exactly when English was used, so rows answered by T/Other also
    // check that it is absent.
    EXPECT_EQ(log.Contains(LogLevel::Warning, "No plural translation found for '" + std::string(c.key) + "'"), c.fellBack);
  }
  EXPECT_EQ(Localization::TranslatePluralInternal("none", 3), "none");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "PLAVO Localization: Not even English has a plural translation for none"));
  // The plain key value with NoCount is the plain lookup.
  EXPECT_EQ(Localization::PluralKey("plum", Localization::RawKeyString::NoCount)->Translate(), "Pflaume");
  EXPECT_EQ(Localization::PluralKey("apple", 1)->ToString(), "[KeyString=apple,Count=1]");
  EXPECT_EQ(Localization::Key("apple")->ToString(), "[KeyString=apple]");
}

// The whole device list is tried for a perfect match before a partial one is considered, so de-AT,
// en gives English although German shares a language with de-AT. A code without region, such as
// pt, matches pt-BR perfectly. Among partial matches the device order decides: de-AT before fr-CA
// gives German. Empty codes are passed over, - and _ are equal, and the old codes iw, in and ji
// find he, id and yi.
TEST_F(LocalizationTest, StartingLanguageFollowsTheDeviceLanguages) {
  SetResource("Localization/Cultures", CultureXml({{"English", "en-US", ""},
                                                   {"German", "de-DE", ""},
                                                   {"Portuguese", "pt-BR", ""},
                                                   {"Hebrew", "he-IL", ""},
                                                   {"Indonesian", "id-ID", ""},
                                                   {"Yiddish", "yi", ""},
                                                   {"French", "fr_FR", ""}}));
  struct Case {
    std::vector<std::string> device;
    const char* chosen;
    const char* message;
  } cases[] = {
      {{"pt", "en"}, "Portuguese", "PLAVO Localization: Found perfect lang-locale match: pt"},
      {{"de-AT", "en"}, "English", "PLAVO Localization: Found perfect lang-locale match: en"},
      {{"de-AT"}, "German", "PLAVO Localization: Found partial lang-locale match: German (user's preferred languages: de-AT)"},
      {{"de-AT", "fr-CA"}, "German", "(user's preferred languages: de-AT, fr-CA)"},
      {{"", "fr-FR"}, "French", "Found perfect lang-locale match: fr-FR"},
      {{"ja", "ko"}, "English", "PLAVO Localization: No lang-locale match; falling back to English. (user's preferred languages: ja, ko)"},
      {{}, "English", "No lang-locale match; falling back to English."},
      {{"iw", "en"}, "Hebrew", "Found perfect lang-locale match: iw"},
      {{"in_ID"}, "Indonesian", "Found perfect lang-locale match: in_ID"},
      {{"ji"}, "Yiddish", "Found perfect lang-locale match: ji"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    SetLanguages(c.device);
    // The starting culture is chosen once and kept, so the reset is what makes the new device list
    // count. The choice and its message come with the next call, after the log is cleared.
    Localization::ResetForTesting();
    log.Clear();
    EXPECT_EQ(Localization::CachedDefaultCulture()->Identifier(), c.chosen);
    EXPECT_EQ(Localization::CurrentCulture(), Localization::CachedDefaultCulture());
    EXPECT_TRUE(log.Contains(LogLevel::Log, c.message));
  }
}

// The device code comes first and en follows; en is not repeated for an en device, and an empty
// code adds nothing.
TEST_F(LocalizationTest, DeviceLanguagesAreTheLocaleCodeAndEnglish) {
  struct Case {
    std::string code;
    std::vector<std::string> languages;
  } cases[] = {{"de", {"de", "en"}}, {"en", {"en"}}, {"", {"en"}}};
  for (const Case& c : cases) {
    host::DeviceLocale::SetLanguageCodeForTesting(c.code);
    EXPECT_EQ(AndroidLocale::GetLanguages(), c.languages);
  }
  EXPECT_EQ(WSALocale::GetLanguages(), (std::vector<std::string>{"en", "nl"}));
  host::DeviceLocale::SetLanguageCodeForTesting("nl");
  // Removes the list scripted in SetUp, so the next call builds it from the device code. The code
  // has to be set before that call, because the result is kept.
  SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
  EXPECT_EQ(SystemLocale::DefaultLanguages(), (std::vector<std::string>{"nl", "en"}));
  // Read once and kept.
  host::DeviceLocale::SetLanguageCodeForTesting("fr");
  EXPECT_EQ(SystemLocale::DefaultLanguages(), (std::vector<std::string>{"nl", "en"}));
  // TearDown does not reset the device code, so it is done here to keep fr from reaching later
  // tests.
  host::DeviceLocale::SetLanguageCodeForTesting(std::nullopt);
}

TEST_F(LocalizationTest, SwitchingReadsTheTableAndRaisesTheEvent) {
  SetResource("Localization/Cultures", CultureXml({{"English", "en-US", "T/English"},
                                                   {"Other", "de-DE", "T/Other"},
                                                   {"Arabic", "ar-AE", "T/Missing"},
                                                   {"Farsi", "fa-IR", ""}}));
  SetResource("T/English", "k = English\n");
  SetResource("T/Other", "k = Andere\n");
  std::vector<std::string> raised;
  Localization::CultureEventHandler handler = [&](Localization::CulturePtr c) { raised.push_back(c->Identifier()); };
  // Subscribed before a culture is first used, so the empty list below shows that neither picking
  // the starting culture nor setting the current one again raises the event.
  Localization::CurrentCultureChangedEvent().Subscribe(handler);

  auto english = Localization::CurrentCulture();
  ASSERT_EQ(english->Identifier(), "English");
  Localization::SetCurrentCulture(english);
  EXPECT_TRUE(raised.empty());

  Localization::SetCurrentCulture(CultureNamed("Other"));
  EXPECT_EQ(Localization::TranslateInternal("k"), "Andere");
  EXPECT_FALSE(Localization::IsCurrentCultureArabic());

  log.Clear();
  Localization::SetCurrentCulture(CultureNamed("Arabic"));
  EXPECT_TRUE(Localization::IsCurrentCultureArabic());
  // A named table that is missing gives a warning as soon as the culture is set, but the switch
  // holds and lookups use English.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PLAVO Localization: Could not find translations at \"T/Missing\""));
  EXPECT_EQ(Localization::TranslateInternal("k"), "English");

  log.Clear();
  // Farsi names no table at all, so the switch has nothing to miss and logs no warning. It counts
  // as Arabic for IsCurrentCultureArabic.
  Localization::SetCurrentCulture(CultureNamed("Farsi"));
  EXPECT_TRUE(Localization::IsCurrentCultureArabic());
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_EQ(raised, (std::vector<std::string>{"Other", "Arabic", "Farsi"}));

  // Cultures are told apart by object, not by content: this copy has the fields of a listed
  // culture and is still refused. A refused call neither changes the current culture nor raises
  // the event.
  auto stranger = std::make_shared<const Localization::Culture>(*english);
  EXPECT_THROW(Localization::SetCurrentCulture(stranger), std::invalid_argument);
  EXPECT_THROW(Localization::SetCurrentCulture(nullptr), std::invalid_argument);
  EXPECT_EQ(Localization::CurrentCulture()->Identifier(), "Farsi");
  EXPECT_EQ(raised.size(), 3u);
  // The handler refers to the local list raised, so it must be removed before that list goes away.
  Localization::CurrentCultureChangedEvent().Unsubscribe(handler);
}

TEST_F(LocalizationTest, ShippedDataGivesWordsForEveryLanguage) {
  // Without overrides the resources come from the shipped data. The test fails if loading the list
  // logs a problem, if a culture's own name has no translation, or if a symbol used by durations
  // and percentages is missing.
  host::Resources::ClearOverridesForTesting();
  const auto& cultures = Localization::AvailableCultures();
  ASSERT_GE(cultures.size(), 2u);
  EXPECT_EQ(cultures[0]->Identifier(), "English");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  for (const auto& culture : cultures) {
    EXPECT_TRUE(Localization::ContainsKey(culture->LocalizationKey())) << culture->Identifier();
  }
  for (const char* key : {"percentage", "day_symbol", "hour_symbol", "minute_symbol", "second_symbol", "Xtimes",
                          "current_language"}) {
    EXPECT_TRUE(Localization::ContainsKey(key)) << key;
  }
  // 90061 seconds are 86400 + 3600 + 60 + 1, one of each part.
  EXPECT_EQ(Localization::FullTimeSpan(foundation::TimeSpan::FromSeconds(90061), false)->Translate(), "1d 1h 1m 1s");
  EXPECT_EQ(Localization::Percentage(0.25f, 0)->Translate(), "25%");
}

// Text keys of the collection queries follow the current culture: Swedish puts "ä" after "z",
// German beside "a".
TEST_F(LocalizationTest, TextKeysSortByTheCurrentCulture) {
  SetResource("Localization/Cultures",
              CultureXml({{"English", "en-US", "T/English"}, {"German", "de-DE", "T/English"}, {"Swedish", "sv-SE", "T/English"}}));
  SetResource("T/English", "k = English\n");
  const std::vector<std::string> words{"z", "\xC3\xA4", "a", "b"};
  Localization::SetCurrentCulture(CultureNamed("Swedish"));
  EXPECT_EQ(OrderAscending(words), (std::vector<std::string>{"a", "b", "z", "\xC3\xA4"}));
  Localization::SetCurrentCulture(CultureNamed("German"));
  EXPECT_EQ(OrderAscending(words), (std::vector<std::string>{"a", "\xC3\xA4", "b", "z"}));
  // After the reset no culture has been picked, and the result is that of byte order: ä starts
  // with 0xC3, above z at 0x7A.
  Localization::ResetForTesting();
  EXPECT_EQ(OrderAscending(words), (std::vector<std::string>{"a", "b", "z", "\xC3\xA4"}));
}

}  // namespace
}  // namespace fernwake::foundation::testing
