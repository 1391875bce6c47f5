/*
 * Checks GameStats, which restores its own counters and a group of child statistics from one
 * storage node. Constructing it already counts as a launch: it raises the times played and
 * compares the stored last date with the clock's date. A test therefore fills the node and sets
 * the clock first, calls Start, and then reads properties, serialized keys or recorded telemetry.
 * Serialize carries the state back into the node for a later start.
 */
#include "economy/stats/game_stats.h"

#include <gtest/gtest.h>

#include <limits>

#include "host/core/log.h"
#include "stats_fixture.h"

namespace fernwake::economy {
namespace {

using app::Currencies;
using app::Currency;
using foundation::DateTime;
using foundation::DateTimeKind;
using persistence::StorageDictionary;

class GameStatsTest : public testing::StatsTest {
 protected:
  // Each call is another launch on the same node, so stored values must be set before it. A stored
  // NumberOfTimesPlayed of 10 reads 11 afterwards.
  std::unique_ptr<GameStats> Start() { return std::make_unique<GameStats>(node, analytics, Records()); }
  // Keys come in the dictionary's own order, so comparing the result checks the order of writing
  // as well as the names.
  std::vector<std::string> Keys(const StorageDictionary& d) const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : *d.InternalDictionary()) keys.push_back(key);
    return keys;
  }

  StorageDictionary node;
};

TEST_F(GameStatsTest, TheFirstStartOfANewGame) {
  auto stats = Start();
  EXPECT_EQ(stats->FirstDateTimePlayed(), clock.UtcNow());
  EXPECT_EQ(stats->NumberOfTimesPlayed().Value(), 1);
  // A new game has no earlier date to measure from, so the launch counts as a time played but not
  // as a day, a streak or the first session of a day.
  EXPECT_EQ(stats->NumberOfDaysPlayed(), 0);
  EXPECT_EQ(stats->DaysPlayedStreak().Value(), 0);
  EXPECT_FALSE(stats->IsFirstSessionOfDay());
  // These names are the saved format. Uneven spellings such as IAPstats or NumberOfIapTabsopened
  // must stay as they are, or values stored under them are no longer found.
  EXPECT_EQ(Keys(stats->Serialize()),
            (std::vector<std::string>{"BuildingStats", "CurrenciesSpentStats", "CurrenciesEarnedStats", "AdStats",
                                      "IAPstats", "IslandsStats", "QuestStats", "CardPackStats", "TutorialStats",
                                      "CardStats", "FirstDateTimePlayed", "LastDatePlayed", "DaysPlayedStreak",
                                      "NumberOfTimesPlayed", "NumberOfDaysPlayed",
                                      "NumberOfDailyBonusStreaksCompleted"}));
  StorageDictionary written = stats->Serialize();
  EXPECT_EQ(Keys(written.GetStorageDict("IAPstats")),
            (std::vector<std::string>{"NumberOfIapTabsopened", "NumberOfCurrencyMenuWatched",
                                      "NumberOfGoldPackagesBought", "NumberOfIAPsPurchased", "NumberOfIAPsConsumed",
                                      "AmountOfMoneySpent", "IAPsViewed"}));
  EXPECT_EQ(Keys(written.GetStorageDict("IslandsStats")),
            (std::vector<std::string>{"NumberOfExpansionsPurchased", "NumberOfExpansionsPurchasedWithgold",
                                      "NumberOfExpansionsPurchasedWithCash", "NumberOfIslandsUnlocked",
                                      "WalkerBalloonsTappedCount", "WalkerBalloonsTappedCountPerSource"}));
  EXPECT_EQ(Keys(written.GetStorageDict("AdStats")),
            (std::vector<std::string>{"NumberOfVideosOpened", "GoldVideosWatched", "NumberOfVideosCanceled",
                                      "NumberOfInterstitialsOpened", "InterstitialsWatched",
                                      "NumberOfRewardedInterstitialsOpened", "RewardedInterstitialsWatched",
                                      "NumberOfRewardedInterstitialsCanceled", "AppOpenAdsOpened",
                                      "AppOpenAdsWatched", "AppOpenAdsCanceled"}));
}

TEST_F(GameStatsTest, TheDayCheckByTheGapSinceTheLastStart) {
  // The gap is today minus the stored date. One day gives 4 + 1 = 5 days and a streak of 3 + 1 =
  // 4. Two days still count a new day but reset the streak to 0. No gap changes nothing, and a
  // stored date in the future resets the streak without counting a day.
  struct Case {
    int gapDays;
    int32_t daysPlayed;
    int32_t streak;
    bool firstSessionOfDay;
  };
  // Stored: 4 days played, a streak of 3.
  const Case cases[] = {{-1, 4, 0, false}, {0, 4, 3, false}, {1, 5, 4, true}, {2, 5, 0, true}};
  // The fixture's clock stands at noon UTC with the local zone set to UTC, so the local date is
  // the same day.
  const DateTime today(2026, 12, 1, 0, 0, 0, DateTimeKind::Local);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapDays);
    node = StorageDictionary();
    // Subtracting the gap means that -1 stores 2 December, one day ahead of the clock.
    node.Set("LastDatePlayed", today.AddDays(-c.gapDays));
    node.Set("NumberOfDaysPlayed", 4);
    node.Set("DaysPlayedStreak", 3);
    node.Set("NumberOfTimesPlayed", 10);
    auto stats = Start();
    EXPECT_EQ(stats->NumberOfTimesPlayed().Value(), 11);
    EXPECT_EQ(stats->NumberOfDaysPlayed(), c.daysPlayed);
    EXPECT_EQ(stats->DaysPlayedStreak().Value(), c.streak);
    EXPECT_EQ(stats->IsFirstSessionOfDay(), c.firstSessionOfDay);
    EXPECT_EQ(stats->LastDatePlayed(), today);
  }
}

TEST_F(GameStatsTest, StartsAMinuteBeforeAndAfterMidnightAreTwoDays) {
  clock.Set(DateTime(2026, 12, 1, 23, 59, 0, DateTimeKind::Utc));
  // Serialize puts the date of this start into the node; the temporary object is gone before the
  // clock moves.
  Start()->Serialize();
  clock.Set(DateTime(2026, 12, 2, 0, 1, 0, DateTimeKind::Utc));
  auto stats = Start();
  // Two minutes pass, but the calendar date changes, and it is the date that counts: both values
  // go from 0 to 1.
  EXPECT_EQ(stats->NumberOfDaysPlayed(), 1);
  EXPECT_EQ(stats->DaysPlayedStreak().Value(), 1);
  EXPECT_EQ(stats->NumberOfTimesPlayed().Value(), 2);
}

TEST_F(GameStatsTest, TimeSinceTheFirstPlay) {
  node.Set("FirstDateTimePlayed", clock.UtcNow());
  clock.Advance(2 * 86400 + 3 * 3600 + 30);
  auto stats = Start();
  EXPECT_EQ(stats->FirstDateTimePlayed(), clock.UtcNow().AddSeconds(-(2 * 86400 + 3 * 3600 + 30)));
  // 2 days and 3 hours are 2 * 1440 + 180 = 3060 minutes, or 51 hours. The extra 30 seconds and
  // the 3 hours beyond two days are cut off, not rounded.
  EXPECT_EQ(stats->TotalMinutesSinceCleanGame(), 3060);
  EXPECT_EQ(stats->TotalHoursSinceCleanGame(), 51);
  EXPECT_EQ(stats->TotalDaysSinceCleanGame(), 2);

  // A first play in the future counts as none; one too long ago for an int of minutes stays at the end of
  // the range.
  node.Set("FirstDateTimePlayed", clock.UtcNow().AddDays(3));
  EXPECT_EQ(Start()->TotalMinutesSinceCleanGame(), 0);
  EXPECT_EQ(Start()->TotalDaysSinceCleanGame(), 0);
  node.Set("FirstDateTimePlayed", DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  clock.Set(DateTime(9999, 1, 1, 0, 0, 0, DateTimeKind::Utc));
  // Almost 9998 years are more than five billion minutes, while an int32_t ends at 2147483647, so
  // the result must stop there and not wrap.
  EXPECT_EQ(Start()->TotalMinutesSinceCleanGame(), std::numeric_limits<int32_t>::max());
}

TEST_F(GameStatsTest, PlainCountersWrapInsteadOfOverflowing) {
  node.Set("NumberOfTimesPlayed", std::numeric_limits<int32_t>::max());
  StorageDictionary quests;
  quests.Set("QuestsAccepted", std::numeric_limits<int32_t>::max());
  node.Set("QuestStats", quests);
  auto stats = Start();
  // The launch itself adds the one that takes the stored maximum over the end.
  EXPECT_EQ(stats->NumberOfTimesPlayed().Value(), std::numeric_limits<int32_t>::min());
  stats->Quests().QuestAccepted("daily_1");
  EXPECT_EQ(stats->Quests().QuestsAccepted(), std::numeric_limits<int32_t>::min());
  // The last field is the wrapped counter, so telemetry receives the negative number unchanged.
  EXPECT_EQ(Sent("Analytics").back(), "Analytics.QuestAccepted(daily_1, 1, -2147483648)");
}

TEST_F(GameStatsTest, ConsumedProductsAndAds) {
  auto stats = Start();
  app::FERNStoreProduct goldPack;
  goldPack.ProductId = "gold_pack";
  // Parsing from text keeps 4.99 exact, which a binary floating-point literal could not.
  goldPack.DollarPrice = *foundation::decimal::Parse("4.99");
  goldPack.Currencies = Currencies{Currency("Gold", 100), Currency("Cash", 500)};
  app::StorePurchase purchase{goldPack, "tx-1"};
  stats->IAP().IAPConsumed(purchase);
  EXPECT_EQ(stats->IAP().NumberOfIAPsConsumed().Value(), 1);
  // Consuming a product raises the purchased counter too, although no separate purchase was
  // reported. The product contains Gold, so it also counts as a gold package.
  EXPECT_EQ(stats->IAP().NumberOfIAPsPurchased().Value(), 1);
  EXPECT_EQ(stats->IAP().NumberOfGoldPackagesBought().Value(), 1);
  EXPECT_EQ(stats->IAP().AmountOfMoneySpent().Value(), *foundation::decimal::Parse("4.99"));
  EXPECT_EQ(Sent("AdjustManager").back(), "AdjustManager.IAPValidated(gold_pack, tx-1)");

  // Removes what the launch and the purchase recorded, so the lists below hold only the ad events.
  app::TelemetryRecorder::Default().Clear();
  // An interstitial reported with false leaves no trace, while a video reported with false further
  // down is sent as canceled.
  stats->Ads().InterstitialWatched(false);
  EXPECT_EQ(stats->Ads().NumberOfInterstitialsWatched(), 0);
  EXPECT_TRUE(Sent().empty());
  stats->Ads().InterstitialWatched(true);
  stats->Ads().VideoWatched(foundation::VideoSource::GiftShop, false);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"AdAnalyticsEvents.InterstitialWatched(1, 1, 0)",
                                              "AdAnalyticsEvents.VideoCanceled(1, 1, GiftShop)"}));
}

TEST_F(GameStatsTest, CardPacksExpansionsAndBalloons) {
  auto stats = Start();
  CardPackStats& packs = stats->CardPacks();
  packs.CardPackOpened(foundation::CardPackType::Free, Currency("BasicToken", 1));
  EXPECT_EQ(packs.NumberOfFreeCardPacksOpened().Value(), 1);
  // The token given with a free pack must not make it a purchase, so neither purchase counter
  // moves.
  EXPECT_EQ(packs.CardPacksPurchasedWithKeys() + packs.CardPacksPurchasedWithoutKeys(), 0);
  // An invalid currency stands for no key paid; the Wild pack below, opened with a valid token,
  // lands in the other counter.
  packs.CardPackOpened(foundation::CardPackType::Challenge, Currency::Invalid());
  EXPECT_EQ(packs.CardPacksPurchasedWithoutKeys(), 1);
  packs.CardPackOpened(foundation::CardPackType::Wild, Currency("WildToken", 1));
  EXPECT_EQ(packs.NumberOfWildCardPacksOpened().Value(), 1);
  EXPECT_EQ(packs.CardPacksPurchasedWithKeys(), 1);

  stats->Islands().ExpansionsPurchased(Currencies{Currency("Gold", 5), Currency("Cash", 100)});
  // An amount of 0 does not count as paying with that currency. Gold therefore counts one
  // expansion and Cash two, and the first purchase is in both counters but only once in the total
  // of 2.
  stats->Islands().ExpansionsPurchased(Currencies{Currency("Gold", 0), Currency("Cash", 100)});
  EXPECT_EQ(stats->Islands().NumberOfExpansionsPurchased().Value(), 2);
  EXPECT_EQ(stats->Islands().NumberOfExpansionsPurchasedWithGold(), 1);
  EXPECT_EQ(stats->Islands().NumberOfExpansionsPurchasedWithCash(), 2);

  stats->Islands().WalkerBalloonTapped(foundation::WalkerType::Boat);
  // A boat tap goes to its own source counter only and leaves the plain count at 0.
  EXPECT_EQ(stats->Islands().WalkerBalloonsTappedCount().Value(), 0);
  EXPECT_EQ(stats->Islands().GetWalkerBalloonTapCountProperty(foundation::WalkerType::Boat).Value(), 1);
  // The per-source map is keyed by the number of the walker type as text, so Boat is found under 2
  // and not under its name.
  EXPECT_EQ(stats->Serialize()
                .GetStorageDict("IslandsStats")
                .GetDictionary<int32_t>("WalkerBalloonsTappedCountPerSource")
                .at("2"),
            1);

  stats->Cards().CardSold(foundation::AnimalRarity::Rare, 3);
  EXPECT_EQ(stats->Cards().NumberOfRareCardsSold().Value(), 3);
}

TEST_F(GameStatsTest, AChildOfTheWrongKindStartsFromItsDefaultsAndIsWrittenBack) {
  // A number where a dictionary belongs and a text where a number belongs: each must log one error
  // and fall back to defaults instead of stopping the load.
  node.Set("CardStats", 5);
  node.Set("DaysPlayedStreak", "three");
  // Loading happens in the constructor, so the capture has to be in place before Start.
  host::LogCapture logs;
  auto stats = Start();
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 2u);
  EXPECT_EQ(stats->DaysPlayedStreak().Value(), 0);
  StorageDictionary written = stats->Serialize();
  logs.Clear();
  // Reading the serialized result without errors shows that the damaged entries were replaced by
  // values of the right kind.
  GameStats again(written, analytics, Records());
  EXPECT_EQ(logs.Count(host::LogLevel::Error), 0u);
}

TEST_F(GameStatsTest, LevelUpReportsToAnalyticsAndAttribution) {
  auto stats = Start();
  // Without this, records from the launch could precede the two expected ones.
  app::TelemetryRecorder::Default().Clear();
  stats->LevelUp(7, 1234);
  // The order is part of the check, analytics first. Attribution gets the level alone, without the
  // second number.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"Analytics.LevelUp(7, 1234)", "AdjustManager.LevelUp(7)"}));
  stats->DailyRewardStreakCompleted();
  EXPECT_EQ(stats->NumberOfDailyBonusStreaksCompleted(), 1);
}

}  // namespace
}  // namespace fernwake::economy
