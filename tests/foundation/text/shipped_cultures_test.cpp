// The texts every shipped language shows for the same values, pinned so that a change in the
// culture data or in the formatting is seen.

#include <gtest/gtest.h>

#include "foundation/text/localization.h"
#include "localization_fixture.h"

namespace fernwake::foundation::testing {
namespace {

using L = Localization;

struct Expected {
  const char* identifier;
  const char* integer;       // 1234567
  const char* negative;      // -1234.5 with 2 decimals
  const char* fraction;      // 2.5 with 2 decimals, without trailing zeroes
  const char* date;          // 2026-03-05, short date
  const char* shortDateTime; // dd MMM yyyy
  const char* longDateTime;  // dd MMM yyyy H:mm at 9:07
  const char* monthYear;
  const char* upper;         // "izmir"
  bool rightToLeft;
  bool arabic;
};

const Expected kShipped[] = {
#include "shipped_cultures_table.inc"
};

TEST_F(LocalizationTest, EveryShippedLanguageShowsItsPinnedTexts) {
  const auto& cultures = L::AvailableCultures();
  ASSERT_EQ(cultures.size(), std::size(kShipped));
  DateTime when(2026, 3, 5, 9, 7, 0);
  for (size_t i = 0; i < cultures.size(); ++i) {
    const Expected& e = kShipped[i];
    SCOPED_TRACE(e.identifier);
    ASSERT_EQ(cultures[i]->Identifier(), e.identifier);
    L::SetCurrentCulture(cultures[i]);
    EXPECT_EQ(L::Integer(1234567)->Translate(), e.integer);
    EXPECT_EQ(L::Float(-1234.5, 2, true)->Translate(), e.negative);
    EXPECT_EQ(L::Float(2.5f, 2, false)->Translate(), e.fraction);
    EXPECT_EQ(L::Date(when)->Translate(), e.date);
    EXPECT_EQ(L::ShortDateTime(when)->Translate(), e.shortDateTime);
    EXPECT_EQ(L::LongDateTime(when)->Translate(), e.longDateTime);
    EXPECT_EQ(L::MonthYearDate(when)->Translate(), e.monthYear);
    EXPECT_EQ(L::ToUpper(L::Literal("izmir"))->Translate(), e.upper);
    EXPECT_EQ(cultures[i]->Info().isRightToLeft, e.rightToLeft);
    EXPECT_EQ(L::IsCurrentCultureArabic(), e.arabic);
  }
}

}  // namespace
}  // namespace fernwake::foundation::testing
