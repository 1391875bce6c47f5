// The counters' report part and an accepted report taking away only what it carried; stored
// counters of the wrong kind; the report text escaping what the server sent.

#include "ads/crosspromo/cross_promo_statistics.h"
#include "ads/crosspromo/report_generator.h"
#include "cross_promo_fixture.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads::testing {
namespace {

// With true the sum is written even for empty statistics, which then give {"sum": "0"}; with
// false, empty statistics add nothing to the generator.
std::string Report(const CrossPromoStatistics& statistics) {
  ReportGenerator report;
  statistics.GenerateReport(report, true);
  return report.GenerateReport();
}

TEST_F(CrossPromoTest, TheReportLeavesOutIdsWithoutCountsAndSumsBothLists) {
  persistence::SaveObject stored;
  // The ids "0" and "x" are dropped together with their counts, and "6" has zero in both lists.
  // What stays is 2 views for "5" and 1 click for "8", so the sum is 3 and not 8.
  stored.Set(CrossPromoStatistics::AdViewsKey, fernwake::OrderedMap<std::string, uint32_t>{{"5", 2}, {"6", 0}, {"0", 4}, {"x", 1}});
  stored.Set(CrossPromoStatistics::AdClicksKey, fernwake::OrderedMap<std::string, uint32_t>{{"6", 0}, {"8", 1}});
  CrossPromoStatistics counts(stored);
  EXPECT_EQ(Report(counts), R"({"ads": [{"id": "5","views": "2"},{"id": "8","clicks": "1"}],"sum": "3"})");

  CrossPromoStatistics empty{persistence::SaveObject()};
  EXPECT_FALSE(empty.AnythingToReport());
  EXPECT_EQ(Report(empty), R"({"sum": "0"})");
  ReportGenerator plain;
  empty.GenerateReport(plain, false);
  EXPECT_EQ(plain.Count(), 0u);
}

TEST_F(CrossPromoTest, AnAcceptedReportKeepsCountsAddedWhileItWasInFlight) {
  statistics->AddAdView(10, PromoAdType::Banner, std::nullopt, 7u);
  statistics->AddAdClick(10, PromoAdType::Banner, 7u);
  // The snapshot holds one view and one click, both for ad 10 and for campaign 7. Accepting it
  // subtracts these amounts instead of clearing the counters: campaign 7 goes from 2 views to 1,
  // ad 10 keeps its second click and ad 11 its view, so the sum is 1 + 1 + 1 = 3.
  const CrossPromoStatistics::Snapshot sent = statistics->ReportSnapshot();
  statistics->AddAdView(11, PromoAdType::Banner, std::nullopt, 7u);  // while the report is under way
  statistics->AddAdClick(10, PromoAdType::Banner, std::nullopt);
  statistics->ServerAcceptedReport(sent);
  EXPECT_TRUE(statistics->AnythingToReport());
  EXPECT_EQ(Report(*statistics),
            R"({"ads": [{"id": "11","views": "1"},{"id": "10","clicks": "1"}],"campaigns": [{"id": "7","views": "1"}],"sum": "3"})");
  // The day counters are not report totals.
  EXPECT_EQ(statistics->GetAdViewsToday(10), 1u);
  // Both views of campaign 7 still count for today, although the accepted report took one of them
  // off the report total.
  EXPECT_EQ(statistics->GetCampaignViewsToday(7), 2u);
  statistics->ServerAcceptedReport(statistics->ReportSnapshot());
  EXPECT_FALSE(statistics->AnythingToReport());
}

TEST_F(CrossPromoTest, StoredCountersOfTheWrongKindReadAsZero) {
  persistence::SaveObject stored;
  auto map = std::make_shared<persistence::SaveMap>();
  // A bad entry costs only itself: "5" reads as 0 and is logged, while "6" beside it still reports
  // its 3 views.
  map->insert_or_assign("5", persistence::SaveValue(std::string("many")));
  map->insert_or_assign("6", persistence::SaveValue(uint32_t{3}));
  stored.Set(CrossPromoStatistics::AdViewsKey, persistence::SaveObject(map));
  // A text in place of the whole map leaves no clicks at all, so the sum is just the 3 views.
  stored.Set(CrossPromoStatistics::AdClicksKey, std::string("not a map"));
  stored.Set(CrossPromoStatistics::ViewsTodayDateKey, int32_t{4});
  CrossPromoStatistics counts(stored);
  EXPECT_EQ(Report(counts), R"({"ads": [{"id": "6","views": "3"}],"sum": "3"})");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "AdViews of the wrong kind reads as 0: 5"));
}

TEST_F(CrossPromoTest, ReportValuesAreWrittenAsJsonTexts) {
  // The explicit length 5 keeps the zero byte and the x after it, which a plain literal would
  // lose. The lone byte 0xff is not valid UTF-8 and comes out as U+FFFD, the bytes ef bf bd.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"8f0c-11", R"("8f0c-11")"},
      {"", R"("")"},
      {"Fernwake Parks 2", R"("Fernwake Parks 2")"},
      {"ünïcode ✓", "\"ünïcode ✓\""},
      {R"(a"b)", R"("a\"b")"},
      {R"(back\slash)", R"("back\\slash")"},
      {"line\nbreak\t", R"("line\nbreak\t")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"bad \xff byte", "\"bad \xef\xbf\xbd byte\""},
  };
  for (const auto& [value, written] : cases) {
    ReportGenerator report;
    report.AddValue("rules_uuid", value);
    const std::string text = report.GenerateReport();
    EXPECT_EQ(text, "{\"rules_uuid\": " + written + "}") << value;
    // Comparing texts fixes the exact escapes; reading the text back shows that the project's own
    // parser accepts it as an object.
    const foundation::JsonValue parsed = foundation::vrn::Json::Deserialize(text);
    ASSERT_NE(parsed.Get<foundation::JsonObject>(), nullptr) << value;
  }
  // A missing value keeps its key and is written like an empty text.
  ReportGenerator missing;
  missing.AddValue("attr_ad_id", std::nullopt);
  EXPECT_EQ(missing.GenerateReport(), R"({"attr_ad_id": ""})");
}

}  // namespace
}  // namespace fernwake::ads::testing
