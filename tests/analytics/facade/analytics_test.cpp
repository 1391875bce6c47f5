/*
 * Checks the analytics facade at its two outlets: the external service, read through Sent, and the
 * in-house pipeline, read through Queued. One call can reach both, in different forms, or just one
 * of them, depending on the event, its flags and whether the service is available. The tests cover
 * value conversion, text cutting, the reason tables, currency flags, event names, thresholds and
 * purchases. Tests that look at the service call MakeServiceAvailable first, and one leaves it out
 * on purpose to show that the pipeline works without it. Events add up within a test, so repeated
 * calls are compared by count or by the newest entry.
 */
#include "analytics/facade/analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/device/device_info.h"
#include "facade_fixture.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::analytics::testing {
namespace {

using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using ServiceValue = std::variant<int64_t, double, std::string>;

class AnalyticsTest : public FacadeTest {
 protected:
  Analytics analytics;
};

TEST_F(AnalyticsTest, EachKindOfValueReachesTheServiceConvertedAndTheInHousePipelineAsItIs) {
  MakeServiceAvailable();
  // One input value with the two forms expected from it: service is what the external service
  // gets, stored what the pipeline keeps.
  struct Case {
    const char* name;
    AnalyticsValue value;
    ServiceValue service;
    internal::StoredValue stored;  // all empty: dropped by the pipeline
  };
  auto stored = [](auto v) { return internal::StoredValue(OrvikValue(v)); };
  // The service gets int64, double and text as they are and the other kinds as text, so int32 12
  // becomes "12" while int64 12 stays a number. The decimal keeps its trailing zero as the text
  // "4.90" there, but the pipeline stores the double 4.9. A value of no kind is sent as the text
  // "null" and left out of the pipeline.
  const std::vector<Case> cases = {
      {"text", std::string("park"), std::string("park"), stored(std::string("park"))},
      {"int32", int32_t{12}, std::string("12"), stored(int64_t{12})},
      {"int64", int64_t{12}, int64_t{12}, stored(int64_t{12})},
      {"double", 0.25, 0.25, stored(0.25)},
      {"decimal", *foundation::decimal::Parse("4.90"), std::string("4.90"), stored(4.9)},
      {"true", true, std::string("true"), stored(true)},
      {"false", false, std::string("false"), stored(false)},
      {"enumeration", foundation::TutorialType::Introduction, std::string("Introduction"),
       stored(std::string("Introduction"))},
      {"named", AnalyticsValue::EnumerationNamed("ZovUzid"), std::string("ZovUzid"), stored(std::string("ZovUzid"))},
      {"none", AnalyticsValue(), std::string("null"), internal::StoredValue()},
  };
  AnalyticsParams params;
  // All the kinds travel in a single event, named after their cases. The parameters keep the order
  // in which they were added, so index i of the sent event belongs to case i.
  for (const Case& c : cases) params.emplace(c.name, c.value);
  Analytics::LogEvent("kinds", params);

  const auto sent = Sent("kinds");
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].parameters.size(), cases.size());
  const auto queued = Queued("kinds");
  ASSERT_EQ(queued.size(), 1u);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The service receives the parameters in the map's order.
    EXPECT_EQ(sent[0].parameters[i].name, cases[i].name);
    EXPECT_EQ(sent[0].parameters[i].value, cases[i].service);
    // The pipeline is searched by name and not by index, because the dropped value would shift the
    // positions after it.
    const auto it = queued[0].EventParams.find(cases[i].name);
    if (cases[i].stored.IsNullOrEmpty()) {
      EXPECT_EQ(it, queued[0].EventParams.end());
    } else {
      ASSERT_NE(it, queued[0].EventParams.end());
      EXPECT_EQ(it->second, cases[i].stored);
    }
  }
}

TEST_F(AnalyticsTest, ALongTextIsCutForTheServiceOnlyAndNeverThroughASurrogatePair) {
  MakeServiceAvailable();
  const std::string emoji = "\xF0\x9F\x90\xA7";  // U+1F427: two UTF-16 units
  struct Case {
    const char* what;
    std::string text;
    std::string service;
    const char* warning;  // none when the text is not cut
  };
  // The limit of 100 counts UTF-16 units, not bytes or characters. With 99 letters, a pair and
  // "tail" the length is 99 + 2 + 4 = 105; a cut at 100 would split the pair, so only the 99
  // letters remain. With 98 letters the pair ends exactly at 100 and is kept. Fifty pairs make 100
  // units in 200 bytes and are not cut.
  const std::vector<Case> cases = {
      {"150 letters", std::string(150, 'q'), std::string(100, 'q'), "current length 150."},
      {"exactly 100", std::string(100, 'q'), std::string(100, 'q'), nullptr},
      {"a pair across the limit", std::string(99, 'q') + emoji + "tail", std::string(99, 'q'), "current length 105."},
      {"a pair just inside", std::string(98, 'q') + emoji + "tail", std::string(98, 'q') + emoji,
       "current length 104."},
      {"100 units of pairs in 200 bytes", [&] {
         std::string s;
         for (int i = 0; i < 50; ++i) s += emoji;
         return s;
       }(),
       [&] {
         // Builds the input text a second time, because a text exactly at the limit has to arrive
         // unchanged.
         std::string s;
         for (int i = 0; i < 50; ++i) s += emoji;
         return s;
       }(),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the warning count below covers this call alone.
    fx.logs.Clear();
    // Each call adds one event to both outlets, so one count taken beforehand serves as the
    // baseline for Sent and for Queued.
    const size_t before = Queued("quest_accepted").size();
    analytics.QuestAccepted(c.text, 1, 1);
    const auto sent = Sent("quest_accepted");
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(Parameter(sent.back(), "quest")->value, ServiceValue(c.service));
    const auto warnings = fx.logs.Texts(host::LogLevel::Warning);
    if (c.warning) {
      ASSERT_EQ(warnings.size(), 1u);
      // The fixed part of the warning is checked here and the length before the cut on the next
      // line, so the reported length is that of the whole text.
      EXPECT_NE(warnings[0].find("[Analytics]: ValueParameter string value too long! Max length 100, "), std::string::npos);
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    // The in-house pipeline keeps the whole text.
    const auto queued = Queued("quest_accepted");
    ASSERT_EQ(queued.size(), before + 1);
    EXPECT_EQ(queued.back().EventParams.at("quest").StringValue, c.text);
  }
}

TEST_F(AnalyticsTest, ReasonTextsFollowTheTablesAndAReasonWithoutOneSendsUnknownWithAnError) {
  MakeServiceAvailable();
  struct Spend {
    CurrenciesSpentReason reason;
    const char* text;
  };
  // Several reasons may share a text, as the cash and gold variants of instant construction do.
  // The texts come from a table and not from the enumerator names: ZovUzidEvent reads
  // "zoo_fair_event".
  for (const Spend& c : std::vector<Spend>{{CurrenciesSpentReason::CashBuildingInstant, "instant_construction"},
                                           {CurrenciesSpentReason::GoldBuildingInstant, "instant_construction"},
                                           {CurrenciesSpentReason::CraneHire, "crane_hired"},
                                           {CurrenciesSpentReason::ZovUzidEvent, "zoo_fair_event"},
                                           {CurrenciesSpentReason::SkipMilestone, "skip_milestone"}}) {
    EXPECT_EQ(Analytics::SpendItemText(c.reason), c.text) << foundation::EnumExtensions::EnumName(c.reason);
  }
  struct Earn {
    CurrenciesEarnedReason reason;
    const char* text;
  };
  // Earning has a table of its own. ZuderAdazuvEvent has a text here, while the spending reason of
  // the same name has none.
  for (const Earn& c : std::vector<Earn>{{CurrenciesEarnedReason::WalkerBalloon, "balloon"},
                                         {CurrenciesEarnedReason::BuildingUpgrade, "upgrade"},
                                         {CurrenciesEarnedReason::Quest, "quest_reward"},
                                         {CurrenciesEarnedReason::TARNEntranceCollect, "zoo_entrance_collect"},
                                         {CurrenciesEarnedReason::TrashCan, "trash_can_emptied"},
                                         {CurrenciesEarnedReason::ZuderAdazuvEvent, "grand_safari_event"}}) {
    EXPECT_EQ(Analytics::EarnItemText(c.reason), c.text) << foundation::EnumExtensions::EnumName(c.reason);
  }
  // Has to come before the calls further down that log errors on purpose.
  EXPECT_EQ(fx.logs.Count(host::LogLevel::Error), 0u);

  // Exactly these members have no text; every other member has one, so a new member without a
  // text shows up here.
  const std::vector<CurrenciesSpentReason> spendWithout = {CurrenciesSpentReason::ContentPack,
                                                            CurrenciesSpentReason::ZuderAdazuvEvent};
  // Walks through every member of the enumeration and compares in both directions, so giving a
  // listed member a text fails the test just as a missing text does. The tables are queried
  // directly, which logs nothing and leaves the error count below undisturbed.
  for (const auto& [name, value] : foundation::EnumInfo<CurrenciesSpentReason>::Values) {
    const bool without = std::find(spendWithout.begin(), spendWithout.end(), value) != spendWithout.end();
    EXPECT_EQ(Analytics::SpendItems().count(value) == 0, without) << name;
  }
  const std::vector<CurrenciesEarnedReason> earnWithout = {CurrenciesEarnedReason::PreRegistrationReward,
                                                           CurrenciesEarnedReason::CardPackBonus,
                                                           CurrenciesEarnedReason::ContentPack};
  // The same two-way check for the earning table.
  for (const auto& [name, value] : foundation::EnumInfo<CurrenciesEarnedReason>::Values) {
    const bool without = std::find(earnWithout.begin(), earnWithout.end(), value) != earnWithout.end();
    EXPECT_EQ(Analytics::EarnItems().count(value) == 0, without) << name;
  }

  // One error per call, and "unknown" is sent.
  analytics.SpendVirtualCurrency("Gold", CurrenciesSpentReason::ZuderAdazuvEvent, 5, true);
  analytics.SpendVirtualCurrency("Gold", CurrenciesSpentReason::ZuderAdazuvEvent, 5, true);
  const auto errors = fx.logs.Texts(host::LogLevel::Error);
  // Two identical calls log two errors, so the message is not held back after the first time.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Unknown CurrenciesSpentReason: ZuderAdazuvEvent. Will send 'Unknown' to firebase!");
  const auto sent = Sent("spend_virtual_currency");
  ASSERT_EQ(sent.size(), 2u);
  // The value sent is lower-case "unknown", although the log message writes 'Unknown'.
  EXPECT_EQ(Parameter(sent[0], "item_name")->value, ServiceValue(std::string("unknown")));
  analytics.EarnVirtualCurrency("Cash", CurrenciesEarnedReason::PreRegistrationReward, 5, 10, true, true);
  // This is the third error in the log, so only the last entry is compared.
  EXPECT_EQ(fx.logs.Texts(host::LogLevel::Error).back(),
            "Unknown CurrenciesEarnedReason: PreRegistrationReward. Will send 'Unknown' to firebase!");
}

TEST_F(AnalyticsTest, CurrencyEventsGoToTheSinksTheirFlagsNameAndNothingForAZeroAmount) {
  MakeServiceAvailable();
  // Both flags are set, so the zero amount is the only thing that can hold the event back. The
  // total of 100 does not change that.
  analytics.EarnVirtualCurrency("Cash", CurrenciesEarnedReason::Quest, 0, 100, true, true);
  analytics.SpendVirtualCurrency("Cash", CurrenciesSpentReason::Expansion, 0, true);
  EXPECT_TRUE(Sent("earn_virtual_currency").empty());
  EXPECT_TRUE(Queued("earn_virtual_currency").empty());
  EXPECT_TRUE(Queued("spend_virtual_currency").empty());

  // Of the two flags the first stands for the service and the second for the in-house pipeline.
  // The Cash event is therefore expected only in Sent and the XP event only in Queued, which the
  // checks below tell apart by count and currency name.
  analytics.EarnVirtualCurrency("Cash", CurrenciesEarnedReason::Quest, 25, 125, true, false);
  analytics.EarnVirtualCurrency("XP", CurrenciesEarnedReason::Quest, 5, 50, false, true);
  // Spending goes to the in-house pipeline whatever the flag says.
  analytics.SpendVirtualCurrency("Gold", CurrenciesSpentReason::Expansion, 3, false);

  const auto earned = Sent("earn_virtual_currency");
  ASSERT_EQ(earned.size(), 1u);
  // Parameter order is part of the check. The amount, 25, arrives as value and the balance passed
  // along with it, 125, as total, both as numbers.
  EXPECT_EQ(ParameterNames(earned[0]), (std::vector<std::string>{"virtual_currency_name", "value", "item_name", "total"}));
  EXPECT_EQ(Parameter(earned[0], "value")->value, ServiceValue(int64_t{25}));
  EXPECT_EQ(Parameter(earned[0], "total")->value, ServiceValue(int64_t{125}));
  EXPECT_EQ(Parameter(earned[0], "item_name")->value, ServiceValue(std::string("quest_reward")));
  const auto queuedEarn = Queued("earn_virtual_currency");
  ASSERT_EQ(queuedEarn.size(), 1u);
  EXPECT_EQ(queuedEarn[0].EventParams.at("virtual_currency_name").StringValue, "XP");
  // The false flag keeps the spending away from the service, while the next line still finds it in
  // the pipeline.
  EXPECT_TRUE(Sent("spend_virtual_currency").empty());
  ASSERT_EQ(Queued("spend_virtual_currency").size(), 1u);
  EXPECT_EQ(Queued("spend_virtual_currency")[0].EventParams.at("item_name").StringValue, "expansion");
}

TEST_F(AnalyticsTest, WhileTheServiceIsUnavailableEveryEventStillReachesTheInHousePipelineAndCurrencyEventsAreNamed) {
  // No MakeServiceAvailable here. The assertion makes sure the test really runs in the unavailable
  // state, since the checks below would otherwise say nothing about it.
  ASSERT_FALSE(firebase.IsAvailable());
  analytics.EarnVirtualCurrency("Cash", CurrenciesEarnedReason::DailyBonus, 40, 140, true, true);
  analytics.SpendVirtualCurrency("Cash", CurrenciesSpentReason::CraneHire, 30, true);
  analytics.LevelUp(3, 12);
  // Asks the service itself for its events of any name, so nothing can have slipped through under
  // an unexpected one.
  EXPECT_TRUE(host::sdk::AnalyticsService::Events().empty());
  // Not under an empty name: under the names the service would have given.
  EXPECT_TRUE(Queued("").empty());
  ASSERT_EQ(Queued("earn_virtual_currency").size(), 1u);
  // The reason is turned into its text even though the service takes no part.
  EXPECT_EQ(Queued("earn_virtual_currency")[0].EventParams.at("item_name").StringValue, "daily_bonus");
  ASSERT_EQ(Queued("spend_virtual_currency").size(), 1u);
  EXPECT_EQ(Queued("spend_virtual_currency")[0].EventParams.at("value").IntValue, 30);
  EXPECT_EQ(Queued("level_up").size(), 1u);
}

TEST_F(AnalyticsTest, TheCatalogueBuildsItsNamesAndParametersInOrder) {
  MakeServiceAvailable();
  // Sends two events, level_up and level_stats. Both arguments are 12, so the checks below show
  // that the difference in form comes from the integer width and not from the number.
  analytics.LevelUp(12, 12);
  analytics.TutorialStepReached(foundation::TutorialType::Introduction,
                                foundation::TutorialSequenceType::IntroductionSequence, 2, 4, 1, 9);
  // Also sends two events, quest_completed and unlock_achievement, so the four calls here produce
  // six events.
  analytics.QuestCompleted("feed_animals", 3, app::Currency("Cash", 100), 1, 5);
  analytics.EventStarted("zoo_fair_7", "ZovUzid");

  EXPECT_EQ(SentNames(),
            (std::vector<std::string>{"level_up", "level_stats", "tutorial_step_reached", "quest_completed",
                                      "unlock_achievement", "event_started"}));
  // A 32-bit level reaches the service as a text, 64-bit minutes as a number.
  EXPECT_EQ(Parameter(Sent("level_up")[0], "level")->value, ServiceValue(std::string("12")));
  EXPECT_EQ(Parameter(Sent("level_stats")[0], "minutes_played")->value, ServiceValue(int64_t{12}));
  // In the pipeline the same level is kept as an integer, not as a text.
  EXPECT_EQ(Queued("level_up")[0].EventParams.at("level").IntValue, 12);

  const auto step = Sent("tutorial_step_reached")[0];
  EXPECT_EQ(ParameterNames(step), (std::vector<std::string>{"type", "sequence_number", "tutorial_number", "delta",
                                                            "abs_value", "tutorial_event_number", "step"}));
  EXPECT_EQ(Parameter(step, "type")->value, ServiceValue(std::string("Introduction")));
  // The tutorial's numbers arrive as texts, like other 32-bit values. With these arguments
  // tutorial_event_number and step both read 4.
  EXPECT_EQ(Parameter(step, "sequence_number")->value, ServiceValue(std::string("1")));
  EXPECT_EQ(Parameter(step, "tutorial_event_number")->value, ServiceValue(std::string("4")));
  EXPECT_EQ(Parameter(step, "step")->value, ServiceValue(std::string("4")));

  // The reward currency and the 3 are not parameters of this event. The 3 shows up in the
  // achievement id, joined to the quest name with an underscore: "feed_animals" and 3 give
  // "feed_animals_3".
  EXPECT_EQ(ParameterNames(Sent("quest_completed")[0]), (std::vector<std::string>{"quest", "delta", "abs_value"}));
  EXPECT_EQ(Parameter(Sent("unlock_achievement")[0], "achievement_id")->value,
            ServiceValue(std::string("feed_animals_3")));
  EXPECT_EQ(Parameter(Sent("event_started")[0], "event_type")->value, ServiceValue(std::string("ZovUzid")));
}

TEST_F(AnalyticsTest, WhatTheGameSendsThroughItsFacadesArrivesUnderTheCataloguesNames) {
  MakeServiceAvailable();
  // The static facades pass their calls on to the object installed here, so all three have to be
  // set before the first case runs.
  app::Analytics::Install(&analytics);
  app::StoryChapterAnalytics::Install(&analytics);
  app::SpecialDealAnalytics::Install(&analytics);
  using foundation::TutorialSequenceType;
  using foundation::TutorialType;
  // A call through a facade and the event names it has to produce, one for each event.
  struct Case {
    std::function<void()> send;
    std::vector<std::string> names;
  };
  // The event names have to be spelled out, since they do not always follow the method names:
  // TutorialStarted sends "tutorial_begin" and Engagement sends "tq_engagement".
  const std::vector<Case> cases = {
      {[] { app::Analytics::QuestAccepted("q", 1, 1); }, {"quest_accepted"}},
      {[] { app::Analytics::QuestRewardClaimed("q", 1, 1); }, {"quest_reward_claimed"}},
      {[] { app::Analytics::TutorialStarted(TutorialType::Introduction, TutorialSequenceType::None, 1, 1, 1); },
       {"tutorial_begin"}},
      {[] { app::Analytics::TutorialRestarted(TutorialType::Introduction, TutorialSequenceType::None, 1, 1, 1); },
       {"tutorial_restart"}},
      {[] { app::Analytics::TutorialFinished(TutorialType::Introduction, TutorialSequenceType::None, 1, 1, 1); },
       {"tutorial_complete"}},
      {[] { app::Analytics::TutorialStopped(TutorialType::Introduction, TutorialSequenceType::None, 1, 1, 1); },
       {"tutorial_stopped"}},
      {[] { app::Analytics::TutorialQuit(TutorialType::None, TutorialSequenceType::None, 0); }, {"tutorial_quit"}},
      {[] { app::Analytics::EventCompleted("e", "ZovUzid"); }, {"event_completed"}},
      {[] { app::Analytics::StoryChapterTaskQuestCompleted("q"); }, {"story_chapter_task_quest_completed"}},
      {[] { app::Analytics::Engagement(60000); }, {"tq_engagement"}},
      {[] { app::Analytics::SendAndroidInstallReferrerEvent("  ref  "); }, {"android_set_install_referrer"}},
      {[] { app::StoryChapterAnalytics::StoryChapterStarted("c"); }, {"story_chapter_started"}},
      {[] { app::StoryChapterAnalytics::StoryChapterCompleted("c"); }, {"story_chapter_completed"}},
      {[] { app::StoryChapterAnalytics::StoryChapterTaskStarted("t"); }, {"story_chapter_task_started"}},
      {[] { app::StoryChapterAnalytics::StoryChapterTaskCompleted("t"); }, {"story_chapter_task_completed"}},
      {[] { app::StoryChapterAnalytics::StoryChapterTaskQuestStarted("q"); }, {"story_chapter_task_quest_started"}},
      {[] { app::SpecialDealAnalytics::SpecialDealStarted("d", "p", "o"); }, {"special_deal_started"}},
      {[] { app::SpecialDealAnalytics::SpecialDealExpired("d", "p", "o"); }, {"special_deal_expired"}},
      {[] { app::SpecialDealAnalytics::SpecialDealPurchased("d", "p", "o"); }, {"special_deal_purchased"}},
  };
  for (const Case& c : cases) {
    // Counts everything waiting in the pipeline, whatever its name, so an extra event or one under
    // a wrong name is noticed as well.
    const size_t before = OrvikAnalytics::Core()->Queue().PendingCount();
    c.send();
    EXPECT_EQ(OrvikAnalytics::Core()->Queue().PendingCount(), before + c.names.size()) << c.names[0];
    for (const std::string& name : c.names) EXPECT_FALSE(Queued(name).empty()) << name;
  }
  // The spaces around the referrer are trimmed before it is queued: "  ref  " becomes "ref".
  EXPECT_EQ(Queued("android_set_install_referrer")[0].EventParams.at("value").StringValue, "ref");
  // The third argument of the special deal calls ends up as the full price.
  EXPECT_EQ(Queued("special_deal_started")[0].EventParams.at("iap_full_price").StringValue, "o");
  // The facades hold a plain pointer to the fixture's analytics member, which dies with the test.
  // Without these three calls a later use of a facade would reach a destroyed object. The test
  // uses no ASSERT, so a failed expectation does not skip them.
  app::SpecialDealAnalytics::Install(nullptr);
  app::StoryChapterAnalytics::Install(nullptr);
  app::Analytics::Install(nullptr);
}

TEST_F(AnalyticsTest, DeviceEventsReachOnlyTheServiceAndTheDeviceIdsBecomeInHouseDeviceProperties) {
  MakeServiceAvailable();
  app::DeviceInfo info;
  info.DeviceModel = "Host";
  // Different width and height make a swap visible: the resolution is written width first,
  // "1080x1920".
  info.ScreenWidth = 1080;
  info.ScreenHeight = 1920;
  analytics.DeviceInfo(info);
  analytics.DeviceUUID("device-1");
  analytics.UUID("unique-1");
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"device_info", "device_uuid", "uuid"}));
  EXPECT_EQ(Parameter(Sent("device_info")[0], "resolution")->value, ServiceValue(std::string("1080x1920")));
  EXPECT_TRUE(Queued("device_info").empty());
  EXPECT_TRUE(Queued("device_uuid").empty());
  EXPECT_TRUE(Queued("uuid").empty());
  // The two ids are kept in the pipeline as device properties under the same names their events
  // have, although the events themselves are not queued.
  const auto device = *OrvikAnalytics::Core()->Users().GetProperties(OrvikUserPropertyType::Device);
  EXPECT_EQ(device.at("device_uuid").StringValue, "device-1");
  EXPECT_EQ(device.at("uuid").StringValue, "unique-1");
}

TEST_F(AnalyticsTest, PassingThresholdsSendsTheEventsBetweenTheOldValueExclusiveAndTheNewInclusive) {
  MakeServiceAvailable();
  const std::vector<std::pair<int64_t, std::string>> thresholds = {
      {5, "reached_5"}, {10, "reached_10"}, {12, "reached_12"}, {15, "reached_15"}};
  // An unchanged value passes nothing, even though 12 is itself a threshold.
  Analytics::LogEventsWhenPassingThreshold(thresholds, 12, 12);
  EXPECT_TRUE(SentNames().empty());
  // Going from 5 to 12 leaves out 5, the old value, and includes 10 and 12, the new value. The
  // threshold at 15 has not been reached.
  Analytics::LogEventsWhenPassingThreshold(thresholds, 5, 12);
  EXPECT_EQ(SentNames(), (std::vector<std::string>{"reached_10", "reached_12"}));
  // Threshold events go to the pipeline as well as to the service.
  EXPECT_EQ(Queued("reached_10").size(), 1u);
  EXPECT_TRUE(Queued("reached_5").empty());
}

TEST_F(AnalyticsTest, APurchaseReachesOnlyTheInHousePipelineAndACustomPropertyCannotReplaceAFixedValue) {
  MakeServiceAvailable();
  app::StorePurchase purchase;
  purchase.Product.ProductId = "gold_2";
  // The three prices differ, so a price stored under the wrong name would be noticed.
  purchase.Product.DollarPrice = *foundation::decimal::Parse("4.99");
  purchase.Product.Price = *foundation::decimal::Parse("4.49");
  purchase.Product.EuroPrice = *foundation::decimal::Parse("4.59");
  purchase.Product.CurrencyCode = "EUR";
  purchase.Product.Title = "Purse of gold";
  purchase.Product.StorePosition = 2;
  // iap_price collides with a fixed parameter, while the other two names are new and are added
  // after the fixed ones.
  purchase.Product.CustomProperties = {{"gold_value", "500"}, {"iap_price", "0.01"}, {"game_category", "Shop"}};
  purchase.TransactionId = "tx-9";
  purchase.Receipt = "receipt-9";
  analytics.IAPPaymentConfirmed(purchase);

  EXPECT_TRUE(Sent("in_app_purchase").empty());
  const auto queued = Queued("in_app_purchase");
  ASSERT_EQ(queued.size(), 1u);
  std::vector<std::string> names;
  // The pipeline keeps the order in which parameters were added, so the names can be compared as a
  // list.
  for (const auto& [name, value] : queued[0].EventParams) names.push_back(name);
  // The empty description is dropped by the pipeline, as every empty value.
  EXPECT_EQ(names, (std::vector<std::string>{"iap_identifier", "iap_transaction_id", "iap_dollar_price", "iap_price",
                                             "iap_euro_price", "iap_currency_code", "iap_title",
                                             "iap_store_position", "iap_receipt", "gold_value", "game_category"}));
  // The fixed price stays, as the double 4.49. The custom "0.01" is not taken over and leads to
  // the warning checked at the end, which names the property and the product.
  EXPECT_EQ(queued[0].EventParams.at("iap_price").DoubleValue, 4.49);
  EXPECT_EQ(queued[0].EventParams.at("iap_store_position").IntValue, 2);
  // A custom property stays a text even when it looks like a number.
  EXPECT_EQ(queued[0].EventParams.at("gold_value").StringValue, "500");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Warning, "custom property 'iap_price' of 'gold_2'"));
}

}  // namespace
}  // namespace fernwake::analytics::testing
