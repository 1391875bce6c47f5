/*
 * Pins down the culture data, the case mapping and the trimming that text formatting relies on,
 * with expectations written as literals. Lookups by name give either a full record or nothing, so
 * a caller has to test the result first. Case mapping takes a language code and works on UTF-8
 * text. The last test replaces the device's language and then lifts the replacement again.
 */
#include "host/text/culture.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(CulturesTest, KnownNamesGiveTheirData) {
  auto us = Cultures::Get("en-US");
  ASSERT_TRUE(us);
  EXPECT_EQ(us->name, "en-US");
  EXPECT_EQ(us->twoLetterIsoLanguageName, "en");
  EXPECT_EQ(us->decimalSeparator, ".");
  EXPECT_EQ(us->groupSeparator, ",");
  EXPECT_EQ(us->negativeSign, "-");
  EXPECT_EQ(us->groupSizes, std::vector<int>{3});
  EXPECT_EQ(us->shortDatePattern, "M/d/yyyy");
  EXPECT_EQ(us->monthNames[11], "December");
  EXPECT_EQ(us->abbreviatedMonthNames[8], "Sep");
  EXPECT_FALSE(us->isRightToLeft);

  auto underscore = Cultures::Get("pt_BR");
  ASSERT_TRUE(underscore);
  EXPECT_EQ(underscore->name, "pt-BR");

  auto india = Cultures::Get("hi-IN");
  ASSERT_TRUE(india);
  // The group next to the decimal point has three digits and the further ones two, as in
  // 12,34,567.
  EXPECT_EQ(india->groupSizes, (std::vector<int>{3, 2}));

  auto arabic = Cultures::Get("ar-EG");
  ASSERT_TRUE(arabic);
  EXPECT_TRUE(arabic->isRightToLeft);
  EXPECT_EQ(arabic->decimalSeparator, ".");  // Latin digits' symbols, not the Arabic-Indic ones

  auto thai = Cultures::Get("th-TH");
  ASSERT_TRUE(thai);
  // Added to the Gregorian year: 2000 is shown as 2543.
  EXPECT_EQ(thai->yearOffset, 543);

  auto russian = Cultures::Get("ru-RU");
  ASSERT_TRUE(russian);
  EXPECT_EQ(russian->monthNames[0], "январь");
  // Russian uses the genitive beside a day number, so both forms are kept.
  EXPECT_EQ(russian->monthGenitiveNames[0], "января");
}

TEST(CulturesTest, UnknownNamesGiveNothing) {
  for (const char* name : {"", "xx-YY", "en-QQ", "not a name", "en-US-"}) {
    EXPECT_FALSE(Cultures::Get(name)) << name;
  }
}

TEST(CulturesTest, CaseMapsOneCodePointAtATime) {
  // The ß stays, because its capital form SS would be two code points.
  EXPECT_EQ(Cultures::ToUpper("izmir straße", "en"), "IZMIR STRAßE");
  // In Turkish and Azerbaijani the dotted i pairs with İ and the dotless ı with I.
  EXPECT_EQ(Cultures::ToUpper("izmir ılık", "tr"), "İZMİR ILIK");
  EXPECT_EQ(Cultures::ToLower("IŞIK İZMİR", "tr"), "ışık izmir");
  EXPECT_EQ(Cultures::ToLower("IŞIK", "az"), "ışık");
  // The last letter becomes σ and not the word-final ς, since mapping does not look at neighbours.
  EXPECT_EQ(Cultures::ToLower("ΣΟΦΟΣ", "el"), "σοφοσ");
  EXPECT_EQ(Cultures::FirstToUpper("ürün listesi", "de"), "Ürün listesi");
  EXPECT_EQ(Cultures::FirstToUpper("", "en"), "");
  // Malformed UTF-8 reads as U+FFFD rather than running off the text.
  EXPECT_EQ(Cultures::ToUpper("a\xC3", "en"), "A\xEF\xBF\xBD");
}

TEST(CulturesTest, TrimsUnicodeWhiteSpace) {
  EXPECT_EQ(Cultures::Trim(" \t\u00A0\u3000 a b \u2003\r\n"), "a b");
  EXPECT_EQ(Cultures::Trim("   "), "");
  EXPECT_TRUE(Cultures::IsWhiteSpace(U'\u0085'));
  EXPECT_FALSE(Cultures::IsWhiteSpace(U'\u200B'));
}

TEST(DeviceLocaleTest, TestsCanSetTheLanguage) {
  DeviceLocale::SetLanguageCodeForTesting("nl");
  EXPECT_EQ(DeviceLocale::LanguageCode(), "nl");
  // An empty optional lifts the replacement, so later tests do not inherit it.
  DeviceLocale::SetLanguageCodeForTesting(std::nullopt);
  EXPECT_NE(DeviceLocale::LanguageCode(), "nl");
}

}  // namespace
}  // namespace host
