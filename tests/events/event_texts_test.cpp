/*
 * Checks the texts shown for events: titles, descriptions, currency names, multipliers and
 * discounts. The fixture loads a small English resource, and the tests compare translated strings
 * with it. Texts supplied by an event's content take precedence, and the built-in or generic ones
 * step in when the content is absent or lacks an entry. Events under test are built on the
 * fixture's runner, and one test also uses its fake assets to control when content becomes
 * available.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/texts/event_utils.h"
#include "events/timed_organizer_support.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization_fixture.h"
#include "host/testing/headless_host.h"

namespace fernwake::events::texts_testing {
namespace {

using foundation::EventType;
using foundation::Localization;

// English with the built-in titles; a hand-moved clock and the game runner for a running event.
class EventTextsTest : public foundation::testing::LocalizationTest {
 protected:
  // The culture entry names T/English as its text resource, so the path in the second call must
  // match it. The percentage template has no minus sign; the one expected in the discount texts
  // comes with the number.
  void SetUp() override {
    LocalizationTest::SetUp();
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
    SetResource("T/English",
                "emergency_expansions = Expansion rush\nexclusive_content = Exclusive\nmunching_madness = Feast\n"
                "fossil_fiesta = Fossil fiesta\nevent6_subtitle = Pass six\nXtimes = {0}x\nsale = Sale\npercentage = {0}%\n");
  }
  // Turns a null text into a visible marker, so a missing text can't pass for one that translates
  // to an empty string.
  static std::string Text(const foundation::LocalizedString& text) { return text ? text->Translate() : "<none>"; }

  host::HeadlessHost fx{1.0f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Declared after the clock it refers to: members are destroyed in reverse order, so the scope
  // ends while the clock still exists.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  testing::FakeRequestableAssets assets;
};

// Tries each event type with four states of content. The two sale types have an empty built-in
// title, which is the case that must log an error when a fallback is needed.
TEST_F(EventTextsTest, TitlesAndDescriptionsComeFromTheContentElseTheBuiltInTitle) {
  enum class Content { None, TitleAndDescription, NoTitle, NoDescription };
  const std::pair<EventType, const char*> types[] = {
      {EventType::EmergencyExpansions, "Expansion rush"}, {EventType::ContentPack, "Exclusive"},
      {EventType::MunchingMadness, "Feast"},              {EventType::ZovUzid, "Fossil fiesta"},
      {EventType::ZuderAdazuv, "Pass six"},               {EventType::SingleIAPSale, ""},
      {EventType::CurrencyIAPSale, ""},
  };
  for (const auto& [type, builtIn] : types) {
    for (Content content : {Content::None, Content::TitleAndDescription, Content::NoTitle, Content::NoDescription}) {
      SCOPED_TRACE(foundation::EnumExtensions::EnumName(type) + " content " + std::to_string(static_cast<int>(content)));
      timed_testing::TextAsset asset;
      if (content != Content::NoTitle) asset.texts["Title"] = "Party";
      if (content != Content::NoDescription) {
        asset.texts["Description"] = "Win {0} in {1} days";
        // The first parameter looks like a placeholder itself, which shows that inserted text
        // isn't formatted a second time.
        asset.parameters["Description"] = {"{gold}", "3"};
      }
      // A null pointer stands for content that isn't loaded, as opposed to content that is loaded
      // but lacks a text.
      const LoadedAsset* loaded = content == Content::None ? nullptr : &asset;
      const bool hasTitle = content == Content::TitleAndDescription || content == Content::NoDescription;
      const bool hasDescription = content == Content::TitleAndDescription || content == Content::NoTitle;
      // Without this, a message from an earlier combination would still be found by the log checks
      // below.
      log.Clear();
      EXPECT_EQ(Text(EventUtils::GetEventTitle(loaded, type)), hasTitle ? "Party" : builtIn);
      // Parameters are shown as written, never read as placeholders themselves.
      EXPECT_EQ(Text(EventUtils::GetEventDescription(loaded, type)), hasDescription ? "Win {gold} in 3 days" : builtIn);
      // The error is due only if at least one of the two texts falls back and no built-in title
      // exists. SingleIAPSale with NoDescription shows "Party" as title but still logs, because
      // its description falls back; with both texts present it stays quiet.
      const bool missingTitle = std::string(builtIn).empty() && (!hasTitle || !hasDescription);
      EXPECT_EQ(log.Contains(host::LogLevel::Error, "Missing DefaultEventTitles record for EventType '" +
                                                        foundation::EnumExtensions::EnumName(type) + "'"),
                missingTitle);
      // Only loaded content without a description causes the warning; with no content at all, the
      // fallback happens without it.
      EXPECT_EQ(log.Contains(host::LogLevel::Warning, "has no Description"), content == Content::NoDescription);
    }
  }
}

// The same event is asked before and after its content completes, so the name must be looked up on
// each call and not fixed when the event is created.
TEST_F(EventTextsTest, CurrencyNamesComeFromTheRunningEventsContent) {
  EventDirector::EventDependencies dependencies;
  dependencies.RoutineRunner = &runner;
  dependencies.RequestableAssets = &assets;
  auto content = std::make_shared<timed_testing::TextAsset>();
  content->texts["ZovUzidEventPointName"] = "Fossils";
  // The key must equal the asset key given to the specs below, as that is how the event finds this
  // content.
  assets.contents["art"] = content;
  testing::TestEvent event(3600, testing::TestSpecs("R-1", "art"), dependencies);
  const app::Currency points("ZovUzidEventPoint", 5);
  const app::Currency gold("Gold", 5);
  // The expected names are taken from the enum's own localization, so the test doesn't depend on
  // their wording.
  const std::string goldName = Text(foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::Gold, true));
  const std::string pointsName =
      Text(foundation::EnumExtensions::ToLocalization(foundation::CurrencyType::ZovUzidEventPoint, true));
  // Not downloaded yet: the currency's own names.
  EXPECT_EQ(Text(EventUtils::GetCurrencyName(event, points)), pointsName);
  // The cast is unchecked and holds because the event got its asset from the fake set in the
  // dependencies.
  static_cast<testing::FakeRequestableAsset*>(event.EventAsset())->Complete();
  EXPECT_EQ(Text(EventUtils::GetCurrencyName(event, points)), "Fossils");
  // The content has no entry for gold, so its own name stays even after loading. The title below
  // falls back in the same way, as the content has no "Title".
  EXPECT_EQ(Text(EventUtils::GetCurrencyName(event, gold)), goldName);
  EXPECT_EQ(Text(EventUtils::GetEventTitle(event)), "Feast");
}

// The trailing zero of 1.50 is dropped even with 2 as second argument. Property lists are equal
// only with the same length, order and letter case.
TEST_F(EventTextsTest, MultipliersAndPropertyLists) {
  EXPECT_EQ(Text(EventUtils::GetMultiplierText(foundation::decimal(2), 0)), "2x");
  EXPECT_EQ(Text(EventUtils::GetMultiplierText(*foundation::decimal::Parse("1.50"), 2)), "1.5x");
  struct Case {
    std::vector<std::string> a, b;
    bool equal;
  };
  for (const Case& c : {Case{{}, {}, true}, Case{{"a", "b"}, {"a", "b"}, true}, Case{{"a", "b"}, {"b", "a"}, false},
                        Case{{"a"}, {"a", "b"}, false}, Case{{"A"}, {"a"}, false}}) {
    EXPECT_EQ(EventUtils::CompareProperties(c.a, c.b), c.equal);
  }
}

// The text shows the change from the full amount, not the multiplier: 0.8 leaves 80 percent, hence
// "-20%", and 0.5 gives "-50%".
TEST_F(EventTextsTest, DiscountsShowAsNegativePercentagesAndOtherKindsAsSale) {
  EventBase::Dependencies dependencies;
  dependencies.RoutineRunner = &runner;
  const EmergencyExpansionsEvent land(600, EmergencyExpansionsEventSpecs("R-1", "", foundation::decimal::FromDouble(0.8),
                                                                         foundation::EmergencyExpansionsDiscountType::CashCost),
                                      dependencies);
  const MunchingMadnessEvent food(600, MunchingMadnessEventSpecs("R-2", "", foundation::decimal::FromDouble(0.5),
                                                                 foundation::MunchingMadnessFoodType::FoodFish),
                                  dependencies);
  // Neither of the two discount kinds, so it gets the plain `sale` text without a number.
  const testing::TestEvent other(600, testing::TestSpecs("R-3", ""), dependencies);
  EXPECT_EQ(Text(EventUtils::GetDiscountPercentageText(land)), "-20%");
  EXPECT_EQ(Text(EventUtils::GetDiscountPercentageText(food)), "-50%");
  EXPECT_EQ(Text(EventUtils::GetDiscountPercentageText(other)), "Sale");
}

}  // namespace
}  // namespace fernwake::events::texts_testing
