/*
 * Checks how GameState moves currencies through its wallets and what follows from it: level ups,
 * pending rewards, events, log texts, statistics and the save node. Most tests build a state,
 * bring it to a starting balance, and then compare balance and side effects after one more call.
 * An EventLog attached after the setup sees only what that later call fires, which is how the
 * order of events is pinned down. Restarts are played by serializing one state and building
 * another from the node.
 */
#include "economy/state/game_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/reward_popup_requests.h"
#include "game_state_fixture.h"

namespace fernwake::economy::testing {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using foundation::WalletType;
using host::LogLevel;
using persistence::StorageDictionary;

// Records the game state's events in the order they fire.
struct EventLog {
  // One name per event across all kinds, so a test can compare how different events interleave;
  // the typed lists below keep only the arguments of their own kind.
  std::vector<std::string> order;
  std::vector<Currencies> earned;
  std::vector<Currencies> spent;
  std::vector<std::pair<Currencies, Currencies>> balances;
  std::vector<std::pair<int32_t, int32_t>> levelUps;

  // The handlers capture this, so the log has to stay at its address for as long as the state can
  // fire events.
  explicit EventLog(GameState& s) {
    s.BalanceChangedEvent.Subscribe([this](const Currencies& a, const Currencies& b, const OptionalFlyingData&) {
      order.push_back("balance");
      balances.emplace_back(a, b);
    });
    s.CurrenciesEarnedEvent.Subscribe([this](const Currencies& c, CurrenciesEarnedReason) {
      order.push_back("earned");
      earned.push_back(c);
    });
    s.CurrenciesSpentEvent.Subscribe([this](const Currencies& c) {
      order.push_back("spent");
      spent.push_back(c);
    });
    s.LevelUpEvent.Subscribe([this](int32_t a, int32_t b) {
      order.push_back("level");
      levelUps.emplace_back(a, b);
    });
    // Zoo level ups go into the order list only; their arguments are not kept.
    s.ZooLevelUpEvent.Subscribe([this](int32_t, int32_t) { order.push_back("zoo"); });
  }
};

TEST_F(GameStateTest, EarnProcessingKeepsOnlyPositiveValidAmountsAndReportsTheRequestUnprocessed) {
  struct Case {
    const char* name;
    // What the caller asks for, including pairs that must not reach a wallet; added is the part
    // that must.
    Currencies request;
    Currencies added;
    bool invalidMessage;
    bool negativeMessage;
    bool balanceEvent;
  };
  const Case cases[] = {
      {"mixed", {{"Cash", 100}, {"Invalid", 5}, {"Gold", -2}}, {{"Cash", 100}}, true, true, true},
      {"zero", {{"Cash", 0}}, {}, false, false, false},
      {"plain", {{"Gold", 3}, {"Cash", 7}}, {{"Gold", 3}, {"Cash", 7}}, false, false, true},
      {"only negative", {{"Cash", -4}}, {}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    auto state = Build();
    EventLog events(*state);
    // The step log belongs to the fixture and outlives the state of each case, so only the growth
    // since this point counts.
    const size_t stepsBefore = StepNames().size();
    state->EarnCurrencies(c.request, CurrenciesEarnedReason::Quest);

    EXPECT_EQ(state->Balance(), c.added);
    EXPECT_EQ(logs.Contains(LogLevel::Error, "Earned an invalid currency (" + c.request.ToString() +
                                                 ") from Quest. 'Invalid' will be removed."),
              c.invalidMessage);
    EXPECT_EQ(logs.Contains(LogLevel::Error, "Earned a negative currency (" + c.request.ToString() +
                                                 " from Quest. The negative currency will be removed."),
              c.negativeMessage);
    // The balance event depends on something really being added: Cash 0 and Cash -4 leave the
    // balance alone and fire none.
    EXPECT_EQ(events.balances.size(), c.balanceEvent ? 1u : 0u);
    // The earned event fires even when nothing was added, and it carries the request as it came
    // in. The mixed case credits only Cash but still reports three keys.
    ASSERT_EQ(events.earned.size(), 1u);
    EXPECT_EQ(events.earned[0].KeyCount(), c.request.KeyCount());
    EXPECT_EQ(events.order.back(), "earned");
    // Steps follow the request too, one for each requested pair: mixed logs three although one
    // pair was credited.
    EXPECT_EQ(StepNames().size() - stepsBefore, static_cast<size_t>(c.request.KeyCount()));
  }
}

// The overload for a single currency stops at an invalid one, whereas a list with an invalid pair
// drops that pair, carries on and still fires the earned event.
TEST_F(GameStateTest, AnInvalidSingleCurrencyIsRefusedWithoutAnyEvent) {
  auto state = Build();
  EventLog events(*state);
  state->EarnCurrencies(Currency::Invalid(), CurrenciesEarnedReason::Quest);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "Earned an invalid currency (Invalid:0) from Quest."));
  EXPECT_TRUE(events.order.empty());
}

TEST_F(GameStateTest, EventWalletTakesItsPointsUntilItsLastOwnerLetsGo) {
  auto state = Build();
  state->CreateWallet(WalletType::ZovUzidEvent, "event-a");
  // A second owner joins the existing event wallet instead of opening another, so with the default
  // wallet the list holds two.
  state->CreateWallet(WalletType::ZovUzidEvent, "event-b");
  state->EarnCurrencies(Currency::ZovUzidEventPointCurrency(10), CurrenciesEarnedReason::ZovUzidEvent);
  ASSERT_EQ(state->Wallets().size(), 2u);
  // The points go to the event wallet alone. The default wallet at index 0 must not take a copy,
  // or the total balance would count them twice.
  EXPECT_EQ(state->Wallets()[1]->Balance().GetValue("ZovUzidEventPoint"), 10);
  EXPECT_EQ(state->Wallets()[0]->Balance().GetValue("ZovUzidEventPoint"), 0);

  // The wallet lives until its last owner is removed: event-b still holds it after this call.
  state->RemoveWallet(WalletType::ZovUzidEvent, "event-a");
  EXPECT_TRUE(state->WalletExists(WalletType::ZovUzidEvent));
  state->RemoveWallet(WalletType::ZovUzidEvent, "event-b");
  EXPECT_FALSE(state->WalletExists(WalletType::ZovUzidEvent));
  // The 10 points vanish with the wallet; they are not moved to the default one.
  EXPECT_EQ(state->Balance().GetValue("ZovUzidEventPoint"), 0);

  // With no wallet for these points the earn does not fall back to the default wallet; the amount
  // is dropped and an error is logged.
  state->EarnCurrencies(Currency::ZovUzidEventPointCurrency(5), CurrenciesEarnedReason::ZovUzidEvent);
  EXPECT_TRUE(logs.Contains(LogLevel::Error,
                            "There is no available wallet for currency 'ZovUzidEventPoint' so its value has been lost"));
  state->RemoveWallet(WalletType::ZovUzidEvent, "event-b");
  EXPECT_TRUE(logs.Contains(LogLevel::Error,
                            "Wallet 'ZovUzidEvent' for owner 'event-b' can't be removed because it doesn't exist"));
}

TEST_F(GameStateTest, ASpendListTakesEveryPairInOneStepAndRecordsEachReason) {
  auto state = Build();
  state->EarnCurrencies(Currencies{{"Cash", 30}, {"Gold", 5}}, CurrenciesEarnedReason::CheatMenu);
  EventLog events(*state);
  std::vector<Currencies> paid;
  // Both pairs are paid as one purchase, so the callback and the two events see the sum of Cash 10
  // and Gold 2, while the statistics keep each amount under its own reason.
  const bool ok = state->SpendCurrencies(
      GameState::SpendList{{CurrenciesSpentReason::Expansion, {{"Cash", 10}}},
                           {CurrenciesSpentReason::CraneHire, {{"Gold", 2}}}},
      0, false, [&](bool success, const std::optional<Currencies>& c, const std::optional<app::StorePurchase>&) {
        EXPECT_TRUE(success);
        paid.push_back(*c);
      });
  ASSERT_TRUE(ok);
  EXPECT_EQ(state->Balance(), (Currencies{{"Cash", 20}, {"Gold", 3}}));
  // Spending announces the payment before the new balance, the reverse of earning, where the
  // earned event comes last.
  EXPECT_EQ(events.order, (std::vector<std::string>{"spent", "balance"}));
  EXPECT_EQ(events.spent[0], (Currencies{{"Cash", 10}, {"Gold", 2}}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0], (Currencies{{"Cash", 10}, {"Gold", 2}}));
  EXPECT_EQ(stats.CurrenciesSpent().CurrenciesSpentExpansions(), (Currencies{{"Cash", 10}}));
  EXPECT_EQ(stats.CurrenciesSpent().CurrenciesSpentCraneHire(), (Currencies{{"Gold", 2}}));
  // The setup earn has already logged its own steps, so only the last two are compared, one for
  // each pair in the spend list.
  const auto& last = steps.ActiveSequence()->Steps();
  ASSERT_GE(last.size(), 2u);
  EXPECT_EQ(last[last.size() - 2].EventName(), "currency_spent");
  EXPECT_EQ(last.back().EventName(), "currency_spent");
}

// A refused spend must be all or nothing. In the negative second pair case the first pair, Cash 1,
// is affordable by itself, and the balance must still show Cash 30 afterwards, so no pair may be
// taken before the whole list has been checked.
TEST_F(GameStateTest, RefusedSpendsLeaveTheWallets) {
  struct Case {
    const char* name;
    GameState::SpendList list;
    // A gold limit changes the answer to a shortfall of shovels: with 0 an error is logged and no
    // popup appears, with 1 the popup is requested.
    int32_t maxGold;
    bool popup;
    const char* message;
  };
  const Case cases[] = {
      {"cash short", {{CurrenciesSpentReason::Expansion, {{"Cash", 50}}}}, 0, true, nullptr},
      {"shovels", {{CurrenciesSpentReason::Expansion, {{"Shovel", 5}}}}, 0, false,
       "Missing currencies is not supported for currency '{[Shovel, 5]}'."},
      {"shovels with a gold price", {{CurrenciesSpentReason::Expansion, {{"Shovel", 5}}}}, 1, true, nullptr},
      {"negative second pair",
       {{CurrenciesSpentReason::Expansion, {{"Cash", 1}}}, {CurrenciesSpentReason::CraneHire, {{"Gold", -1}}}},
       0, false, "Player is trying to spend negative currencies on CraneHire"},
      {"invalid", {{CurrenciesSpentReason::Breeding, {{"Invalid", 1}}}}, 0, false,
       "Player is trying to spent invalid currencies on Breeding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    // The popup manager is shared by all cases, so a popup left from the previous one would be
    // taken for this one's.
    popups.ClearAllPopups();
    auto state = Build();
    state->EarnCurrencies(Currencies{{"Cash", 30}, {"Gold", 5}}, CurrenciesEarnedReason::CheatMenu);
    bool called = false;
    EXPECT_FALSE(state->SpendCurrencies(c.list, c.maxGold, false, [&](bool, const auto&, const auto&) { called = true; }));
    // The callback stays silent on a refusal; the caller learns of it from the return value.
    EXPECT_FALSE(called);
    EXPECT_EQ(state->Balance(), (Currencies{{"Cash", 30}, {"Gold", 5}}));
    EXPECT_EQ(popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>(), c.popup);
    if (c.message) {
      EXPECT_TRUE(logs.Contains(LogLevel::Error, c.message)) << c.message;
    }
  }
}

// With Cash 30 against a price of 50 the popup carries the full price of 50, not the missing 20.
TEST_F(GameStateTest, AShortfallAsksForTheShortPriceWhole) {
  auto state = Build();
  state->EarnCurrencies(Currency::CashCurrency(30), CurrenciesEarnedReason::CheatMenu);
  EXPECT_FALSE(state->SpendCurrencies(Currency::CashCurrency(50), CurrenciesSpentReason::Expansion));
  EXPECT_TRUE(popups.IsPopupRequested<app::GetMoreCurrencyIAPPopupRequest>(
      [](const app::GetMoreCurrencyIAPPopupRequest& r) { return r.PurchasePrice == Currencies{{"Cash", 50}}; }));
}

TEST_F(GameStateTest, XpGainsRaiseTheLevelBeforeTheMoneyMoves) {
  auto state = Build();
  EventLog events(*state);
  // 300 XP passes the thresholds 100 and 250 but not 500. Each level passed fires its own event,
  // and all of them come before the balance event, so a level handler runs before the change is
  // announced.
  state->EarnCurrencies(Currency::XPCurrency(300), CurrenciesEarnedReason::Quest);
  EXPECT_EQ(state->Level(), 3);
  EXPECT_EQ(events.levelUps, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 3}}));
  EXPECT_EQ(events.order, (std::vector<std::string>{"level", "level", "balance", "earned"}));
  EXPECT_EQ(state->Balance().GetValue("XP"), 300);
  // Rewards of levels 2 and 3 add up as pending, Cash 25 + 40 and Gold 1, and are not paid into
  // the wallet by the level up itself.
  EXPECT_EQ(state->PendingLevelUpReward(), (Currencies{{"Cash", 65}, {"Gold", 1}}));

  // Exactly the threshold of the next level raises it.
  auto exact = Build();
  exact->EarnCurrencies(Currency::XPCurrency(200), CurrenciesEarnedReason::Quest);
  exact->EarnCurrencies(Currency::XPCurrency(50), CurrenciesEarnedReason::Quest);
  EXPECT_EQ(exact->Level(), 3);
}

// XP cannot pass the last threshold. From 400 a gain of 200 would reach 600 and is cut to 500; a
// further gain of 50 is cut to nothing.
TEST_F(GameStateTest, TheLastLevelCutsTheGain) {
  auto state = Build();
  state->EarnCurrencies(Currency::XPCurrency(400), CurrenciesEarnedReason::Quest);
  ASSERT_EQ(state->Level(), 3);
  state->EarnCurrencies(Currency::XPCurrency(200), CurrenciesEarnedReason::Quest);
  EXPECT_EQ(state->Level(), 4);
  EXPECT_EQ(state->Balance().GetValue("XP"), 500);
  state->EarnCurrencies(Currency::XPCurrency(50), CurrenciesEarnedReason::Quest);
  EXPECT_EQ(state->Balance().GetValue("XP"), 500);
  EXPECT_EQ(state->LevelProgress(), 1.0f);
  EXPECT_TRUE(state->ReachedMaxLevel());
}

TEST_F(GameStateTest, LevelRewardsMultiplyCashWithHalvesToEven) {
  UseBalance(LevelBalance("1.5"));
  auto state = Build();
  // 25 * 1.5 = 37.5, whose even neighbour is 38. Only Cash is multiplied; Gold stays 1.
  EXPECT_EQ(state->GetLevelReward(2), (Currencies{{"Cash", 38}, {"Gold", 1}}));
  EXPECT_EQ(state->GetLevelReward(0), Currencies{});  // the first entry has no reward
  // A level past the table answers with the reward of the last entry.
  EXPECT_EQ(state->GetLevelReward(99), (Currencies{{"Gold", 5}}));
}

TEST_F(GameStateTest, APendingRewardIsPaidAtTheNextStart) {
  StorageDictionary node;
  {
    auto state = Build();
    state->EarnCurrencies(Currency::XPCurrency(120), CurrenciesEarnedReason::Quest);
    // The reward has not been collected when the state is saved, so the node carries it along with
    // the XP.
    node = state->Serialize();
  }
  auto restored = Build(node);
  // Building the state from the node pays the pending Cash 25 and Gold 1 and clears them, so a
  // further restart from a newer save would not pay them again.
  EXPECT_EQ(restored->Balance(), (Currencies{{"XP", 120}, {"Cash", 25}, {"Gold", 1}}));
  EXPECT_TRUE(restored->PendingLevelUpReward().IsEmpty());
  EXPECT_EQ(restored->Level(), 2);
}

TEST_F(GameStateTest, ACollectedRewardLargerThanTheStoredOneLeavesNothingNegativePending) {
  auto state = Build();
  state->EarnCurrencies(Currency::XPCurrency(120), CurrenciesEarnedReason::Quest);  // pending Cash 25, Gold 1
  // The cash multiplier went up before the player collected: Cash 40 is paid.
  state->EarnCurrencies(Currencies{{"Cash", 40}, {"Gold", 1}}, CurrenciesEarnedReason::LevelUp);
  // Earning with the LevelUp reason is what settles the pending reward. Taking 40 from the stored
  // 25 would leave -15, so the remainder stops at 0.
  EXPECT_EQ(state->PendingLevelUpReward().GetValue("Cash"), 0);
  EXPECT_FALSE(state->PendingLevelUpReward().ContainsNegative());
  // The next level's reward is kept whole.
  state->EarnCurrencies(Currency::XPCurrency(200), CurrenciesEarnedReason::Quest);
  // 320 XP reaches level 3 and adds its Cash 40. Had -15 been left over, only 25 would be pending
  // here.
  EXPECT_EQ(state->PendingLevelUpReward(), (Currencies{{"Cash", 40}}));
}

TEST_F(GameStateTest, EarnLevelsCountsFromTheProgressInWholeXp) {
  // Spans: 100 (level 1), 150 (level 2), 250 (level 3).
  struct Case {
    int64_t startXp;
    int64_t levels;
    int64_t earned;
  };
  const Case cases[] = {
      {50, 1, 50 + 75},   // half of level 1 left, then half of level 2
      {0, 1, 100},        // one whole level
      {0, 2, 250},        // two whole levels
      {100, 5, 400},      // past the end: only up to the last threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startXp);
    auto state = Build();
    if (c.startXp) state->EarnCurrencies(Currency::XPCurrency(c.startXp), CurrenciesEarnedReason::Quest);
    state->EarnLevels(c.levels);
    // Each start plus its gain stays within the last threshold: 50 + 125 gives 175, and 100 + 400
    // gives exactly 500.
    EXPECT_EQ(state->Balance().GetValue("XP"), std::min<int64_t>(c.startXp + c.earned, 500));
  }
}

// Progress of one third has no finite decimal form, so multiplying a rounded fraction by the span
// of 3 and cutting to whole XP could lose a point. The first state would then end at 3 instead of
// 1 + 2 + 1 = 4, the second at 4 instead of 2 + 1 + 2 = 5.
TEST_F(GameStateTest, EarnLevelsAtAThirdOfASpanOfThreeEarnsExactlyWhatIsLeft) {
  UseBalance(
      "multipliers.none = 1\n"
      "l1.type = level\nl1.xpNeeded = 0\nl1.reward = []\n"
      "l2.type = level\nl2.xpNeeded = 3\nl2.reward = []\n"
      "l3.type = level\nl3.xpNeeded = 6\nl3.reward = []\n"
      "l4.type = level\nl4.xpNeeded = 1000\nl4.reward = []\n");
  auto state = Build();
  state->EarnCurrencies(Currency::XPCurrency(1), CurrenciesEarnedReason::Quest);
  state->EarnLevels(1);  // 2 left of level 1, then a third of level 2's span of 3
  EXPECT_EQ(state->Balance().GetValue("XP"), 4);

  auto second = Build();
  second->EarnCurrencies(Currency::XPCurrency(2), CurrenciesEarnedReason::Quest);
  second->EarnLevels(1);  // 1 left, then two thirds of 3
  EXPECT_EQ(second->Balance().GetValue("XP"), 5);
}

TEST_F(GameStateTest, AppealRaisesTheZooLevelAndStopsAtItsTable) {
  auto state = Build();
  EventLog events(*state);
  state->EarnCurrencies(Currencies{{"XP", 120}, {"Appeal", 40}}, CurrenciesEarnedReason::Quest);
  EXPECT_EQ(state->ZooLevel(), 3);
  // Appeal is cut at the last zoo threshold just as XP is: 40 becomes 30.
  EXPECT_EQ(state->Balance().GetValue("Appeal"), 30);
  // One earn that raises both kinds of level fires player levels first, then zoo levels, and a
  // single balance event for the whole request.
  EXPECT_EQ(events.order, (std::vector<std::string>{"level", "zoo", "zoo", "balance", "earned"}));
  EXPECT_TRUE(state->PendingLevelUpReward().GetValue("Cash") == 25);  // zoo levels add nothing
  // At the top of the table there is nothing left to climb, so asking for two more zoo levels adds
  // no appeal.
  state->EarnZooLevels(foundation::decimal(2));
  EXPECT_EQ(state->Balance().GetValue("Appeal"), 30);
}

// A value of the wrong kind must not stop the load: it falls back to its default while the
// readable entries beside it are kept. Here Level and Wallets are text, GlobalHousing and
// OnlineTime are good.
TEST_F(GameStateTest, TheSaveNodeRoundTripsAndWrongKindsReadAsDefaults) {
  StorageDictionary node;
  node.Set("Level", std::string("three"));
  node.Set("GlobalHousing", 12);
  node.Set("OnlineTime", int64_t{90});
  node.Set("Wallets", std::string("no list"));
  auto state = Build(node);
  EXPECT_EQ(state->Level(), 1);
  EXPECT_TRUE(logs.Contains(LogLevel::Error, "\"Wallets\""));
  EXPECT_EQ(state->GlobalHousing().Value(), 12);
  EXPECT_EQ(state->TrackedOnlineTime(), 90);
  // An unreadable wallet list still leaves the default wallet, so the earn below has somewhere to
  // go.
  ASSERT_EQ(state->Wallets().size(), 1u);
  state->EarnCurrencies(Currency::CashCurrency(7), CurrenciesEarnedReason::Quest);

  StorageDictionary saved = state->Serialize();
  // The fallback 0 differs from the expected 1, so this also proves that the text stored under
  // Level was replaced by a number.
  EXPECT_EQ(saved.Get<int32_t>("Level", 0), 1);
  for (const char* key : {"Level", "ZooAppealLevel", "TotalMinutesPlayed", "TotalFiveMinuteSessions",
                          "GlobalHappiness", "GlobalPopulation", "GlobalHousing", "GlobalEmployees", "GlobalJobs",
                          "PopulationAbsDelta", "EmployeesAbsDelta", "Wallets", "LevelUpReward",
                          "shownUpdatePopupVersion", "shownUpdatePopupTimestamp", "OnlineTime", "OfflineTime",
                          "BackgroundTime", "UndeterminedTime"})
    EXPECT_TRUE(saved.Contains(key)) << key;
  auto again = Build(saved);
  EXPECT_EQ(again->Balance(), (Currencies{{"Cash", 7}}));
  EXPECT_EQ(again->Wallets().size(), 1u);  // the owner is re-added, not a second wallet
}

// A flipped byte of a save can leave a level far outside its table; a gain would then climb one
// level (one event, one log text) at a time towards the maximum.
TEST_F(GameStateTest, ADamagedStoredLevelIsClampedIntoItsTableAtLoad) {
  struct Case {
    const char* key;
    int32_t stored;
    // Values below the table load as 1, values above as its last entry, 3 for the zoo and 4 for
    // the player.
    int32_t loaded;
  };
  for (const Case& c : {Case{"ZooAppealLevel", -2147483000, 1}, Case{"ZooAppealLevel", INT32_MIN, 1},
                        Case{"ZooAppealLevel", 0, 1}, Case{"ZooAppealLevel", 4, 3}, Case{"Level", INT32_MIN, 1},
                        Case{"Level", -7, 1}, Case{"Level", INT32_MAX, 4}, Case{"Level", 4, 4}}) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    logs.Clear();
    StorageDictionary node;
    node.Set(c.key, c.stored);
    auto state = Build(node);
    const int32_t level = std::string(c.key) == "Level" ? state->Level() : state->ZooLevel();
    ASSERT_EQ(level, c.loaded);
    // The error is tied to an actual correction: Level 4 is in range, loads unchanged and must log
    // nothing.
    EXPECT_EQ(logs.Contains(LogLevel::Error, "\"" + std::string(c.key) + "\" " + std::to_string(c.stored)),
              c.stored != c.loaded);
    EventLog events(*state);
    // Both gains exceed their last thresholds, so whatever level was loaded, the state must end at
    // the top of both tables.
    state->EarnCurrencies(Currencies{{"XP", 600}, {"Appeal", 40}}, CurrenciesEarnedReason::Quest);
    EXPECT_EQ(state->Level(), 4);
    EXPECT_EQ(state->ZooLevel(), 3);
    EXPECT_LE(events.order.size(), 7u);  // at most three level ups, two zoo level ups, balance, earned
    EXPECT_EQ(state->Serialize().Get<int32_t>(c.key, 0), std::string(c.key) == "Level" ? 4 : 3);
  }
}

TEST_F(GameStateTest, IslandTotals) {
  auto state = Build();
  state->AddGlobalPopulation(20);
  EXPECT_EQ(state->PopulationAbsDelta(), 20);
  state->AddGlobalPopulation(-5);  // 25 is not past the threshold
  // The delta sums magnitudes, 20 + 5, whatever their sign. It starts again at 0 only once it is
  // above 25, which the next call does with 26.
  EXPECT_EQ(state->PopulationAbsDelta(), 25);
  state->AddGlobalPopulation(1);
  EXPECT_EQ(state->PopulationAbsDelta(), 0);
  // The total keeps the signs: 20 - 5 + 1 = 16.
  EXPECT_EQ(state->GlobalPopulation().Value(), 16);
  state->AddGlobalEmployees(INT32_MIN);  // the magnitude wraps instead of overflowing
  EXPECT_EQ(state->EmployeesAbsDelta(), INT32_MIN);

  // Housing is still 0 here, and the answer is a full 1.0 instead of a division by zero.
  EXPECT_EQ(state->GetHappinessPercentage(), 1.0f);
  state->AddGlobalHousing(10);
  state->AddGlobalHappiness(15);
  // Happiness is measured against housing, 15 / 10, not against the population of 16, and it may
  // exceed 1.
  EXPECT_FLOAT_EQ(state->GetHappinessPercentage(), 1.5f);

  logs.Clear();
  // The arguments are population, housing, happiness, employees and jobs. All match the totals
  // built up above, so nothing is corrected or logged.
  state->CorrectGlobalIslandStatsIfNeeded(16, 10, 15, INT32_MIN, 0);
  EXPECT_EQ(logs.Count(LogLevel::Warning), 0u);
  // Housing, employees and jobs differ now, and each is reported once, in that order.
  state->CorrectGlobalIslandStatsIfNeeded(16, 12, 15, 0, 3);
  EXPECT_EQ(logs.Texts(LogLevel::Warning),
            (std::vector<std::string>{"Global housing value is incorrect. Correcting...",
                                      "Global employees value is incorrect. Correcting...",
                                      "Global jobs value is incorrect. Correcting..."}));
  EXPECT_EQ(state->GlobalHousing().Value(), 12);
}

TEST_F(GameStateTest, NetworkTimeIsCreditedInWholeSecondsToTheReportedState) {
  auto state = Build();
  clock.Set(clock.UtcNow().AddSeconds(10.7));
  // The time since the last report is credited to the state reported now, not to the one before
  // it: the 10.7 seconds up to this call become 10 online seconds.
  state->TrackNetworkConnectionState(app::NetworkConnectionState::Online);
  clock.Set(clock.UtcNow().AddSeconds(4));
  state->TrackNetworkConnectionState(app::NetworkConnectionState::Offline);
  clock.Set(clock.UtcNow().AddSeconds(3));
  // The 3 seconds before an unknown state go to neither counter; only a warning is logged.
  state->TrackNetworkConnectionState(static_cast<app::NetworkConnectionState>(9));
  EXPECT_EQ(state->TrackedOnlineTime(), 10);
  EXPECT_EQ(state->TrackedOfflineTime(), 4);
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "NetworkConnectionState '9' is not being tracked"));
  EXPECT_EQ(Sent("UserProperties").back(), "UserProperties.SetTrackedTimeUserProperties(10, 4)");
}

TEST_F(GameStateTest, TheUpdatePopupShowsOncePerVersionWithin48Hours) {
  auto state = Build();
  state->ShowUpdate();
  state->ShowUpdate();
  int shown = 0;
  // The predicate returns false for every request so that the search does not stop at the first
  // match and visits them all.
  auto count = [&] {
    shown = 0;
    popups.IsPopupRequested<app::GenericPopupRequest>([&](const app::GenericPopupRequest&) {
      ++shown;
      return false;
    });
    return shown;
  };
  EXPECT_EQ(count(), 1);

  StorageDictionary node = state->Serialize();
  // A different stored version makes the popup due again although the clock has not moved. The
  // manager is cleared below because it still holds the first popup.
  node.Set("shownUpdatePopupVersion", std::string("1.8.5"));
  popups.ClearAllPopups();
  auto next = Build(node);
  next->ShowUpdate();
  EXPECT_EQ(count(), 1);
}

TEST_F(GameStateTest, PlayTimeCountsElevenSecondTicksMinutesAndOneFiveMinuteSession) {
  auto state = Build();
  int ticks = 0;
  std::vector<std::pair<int64_t, int64_t>> minutes;
  state->SecondsPlayedChangedEvent.Subscribe([&] { ++ticks; });
  state->MinutePlayedEvent.Subscribe([&](int64_t a, int64_t b) { minutes.emplace_back(a, b); });
  // Five seconds over ten minutes puts the end of the run past the tenth minute mark.
  fx.Run(10 * 60 + 5);
  EXPECT_EQ(state->MinutesPlayedInThisSession(), 10);
  EXPECT_EQ(state->TotalMinutesPlayed().Value(), 10);
  // Ten minutes contain two spans of five, yet the counter moves once per session.
  EXPECT_EQ(state->TotalFiveMinuteSessions().Value(), 1);
  EXPECT_EQ(minutes.front(), (std::pair<int64_t, int64_t>{0, 1}));
  // The event fires every 11 seconds, so a full 605 seconds would hold 55 ticks; the lower bound
  // of 50 guards against a run that barely advanced.
  EXPECT_EQ(ticks, state->SecondsPlayedInThisSession() / 11);
  EXPECT_GE(ticks, 50);
}

}  // namespace
}  // namespace fernwake::economy::testing
