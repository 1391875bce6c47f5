/*
 * Drives the gift shop manager through whole rounds, restarts and unusable data. A round goes from
 * PreStart through StartRound, ChooseGift, ShowReward, the two reward popups and
 * OnOtherBoxesOpened to TryCompleteRound, after which six new boxes are on offer. The fixture's
 * Make replaces the manager with one built from a stored node, which is how the tests play a
 * restart. Game state, popups, clock and logs live on across Make, so tests clear popups and logs
 * where an earlier case could be mistaken for the current one.
 */
#include "ads/rewarded/gift_shop_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "app/popups/reward_popup_requests.h"
#include "economy/state/game_state_fixture.h"
#include "support/minimal_balance.h"
#include "persistence/savegame/save_value.h"

namespace fernwake::ads {
namespace {

using buildings::GiftShopState;
using foundation::DateTime;

app::GiftShopCurrencyItem Item(std::string currency, int32_t minAmount, int32_t maxAmount, int32_t minDiversity = 1,
                               int32_t maxDiversity = 1, float chance = 1) {
  // The record takes the chance second, while this helper takes it last and defaults it to 1.
  return {std::move(currency), chance, minAmount, maxAmount, minDiversity, maxDiversity};
}

// Remembers the gift shop's node at every early save: what a restart right after it would read.
struct RecordingSaver final : shop::IGameSaver {
  void SaveNow() override {
    ++saves;
    // Make leaves the pointer null while a manager is being built, so a save requested from its
    // constructor would be counted but would not read a half-built object.
    if (shop) {
      // The copy has a map of its own, so keys the manager sets later do not change what the
      // "restart" reads.
      saved = persistence::StorageDictionary(
          std::make_shared<persistence::SaveMap>(*shop->Serialize().InternalDictionary()));
    }
  }
  GiftShopManager* shop = nullptr;
  int saves = 0;
  persistence::StorageDictionary saved;
};

// The order counts: the same six rewards in other boxes give another text, so equal texts mean
// that no box has changed.
std::string Texts(const std::vector<app::Reward>& rewards) {
  std::string text;
  for (const app::Reward& reward : rewards) text += reward.ToString() + ";";
  return text;
}

class GiftShopTest : public economy::testing::GameStateTest {
 protected:
  // The manager was built on the records, state and saver below, so it has to go before they do.
  ~GiftShopTest() override { shop.reset(); }

  // By default the shop unlocks at level 2, a round costs 5 tickets and a free round has a
  // cooldown of 3600 seconds. The returned reference is valid only until the next Make.
  GiftShopManager& Make(std::vector<app::GiftShopCurrencyItem> items, persistence::StorageDictionary node = {},
                        int32_t unlockLevel = 2, bool adButton = true, size_t otherItems = 0) {
    // The old manager must be gone before its records are replaced below, and the saver must not
    // keep a pointer to it. The count of saves is not reset, so it runs on over several managers.
    shop.reset();
    saver.shop = nullptr;
    records = std::make_unique<app::GiftShopManagerProperties>(unlockLevel, app::Currency::TicketCurrency(5), 3600,
                                                               adButton, std::move(items), otherItems);
    shop = std::make_unique<GiftShopManager>(*records, std::move(node), *state, popups, giftProperties, stats, random,
                                             &saver);
    saver.shop = shop.get();
    return *shop;
  }
  GiftShopManager& MakeDefault(persistence::StorageDictionary node = {}) {
    return Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, std::move(node));
  }
  // A node as a restart after the given manager's last save would read it.
  static persistence::StorageDictionary Copy(const persistence::StorageDictionary& node) {
    // Only the top-level map is duplicated; a list inside it is still shared with the source node.
    // A test that edits such a list has to copy the list as well.
    return persistence::StorageDictionary(std::make_shared<persistence::SaveMap>(*node.InternalDictionary()));
  }
  // Gives the last open request of this type, or null when none is open, so callers can also use
  // it to check that a popup is absent.
  template <class Request>
  std::shared_ptr<Request> Requested() {
    std::shared_ptr<Request> found;
    auto scan = [&](const std::vector<app::PopupManager::RequestPtr>& requests) {
      for (const auto& request : requests)
        if (auto typed = std::dynamic_pointer_cast<Request>(request)) found = typed;
    };
    scan(popups.OpenedPopupRequests());
    // Asked for but not open yet would be a fault of its own: these open at once.
    EXPECT_EQ(static_cast<bool>(found), popups.IsPopupRequested<Request>());
    return found;
  }
  // What the two popups do when the player continues and collects: the receive-reward popup pays.
  void ContinueAndCollect() {
    auto box = Requested<app::GiftBoxRewardPopupRequest>();
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_TRUE(box);
    box->OnContinueCallback();
    auto receive = Requested<app::ReceiveRewardPopupRequest>();
    ASSERT_TRUE(receive);
    // The test pays here in place of the popup. Paying comes before OnCollect because the manager
    // moves the round on and may save inside that callback; by then the balance must already hold
    // the reward.
    state->EarnCurrencies(receive->Reward.Currencies(), receive->CurrenciesEarnedReason);
    receive->OnCollect(receive->Reward);
    popups.ClosePopup(receive, true);
  }
  void Level(int32_t level) {
    // Levels are only ever added: from level 1, Level(2) earns one, and a target at or below the
    // current level earns none. Every open popup is closed afterwards, so call this before a round
    // shows its reward.
    if (state->Level() < level) state->EarnLevels(level - state->Level());
    popups.CloseAllPopups(true);
  }

  // The flag is taken out of the minimal balance before it is appended as true, so the text does
  // not hold the key twice.
  app::Properties giftProperties{
      app::PropertiesFileParser::ParsePropertyFileFormat(
          fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "featureFlags.giftShopEnabled") +
          "featureFlags.giftShopEnabled = true\n"),
      "test"};
  std::unique_ptr<economy::GameState> state = Build();
  foundation::SystemRandomProvider random{156};
  RecordingSaver saver;
  std::unique_ptr<app::GiftShopManagerProperties> records;
  std::unique_ptr<GiftShopManager> shop;
};

TEST_F(GiftShopTest, TheDrawFollowsTheCurrencyItems) {
  struct Case {
    const char* name;
    std::vector<app::GiftShopCurrencyItem> items;
    size_t otherItems;
    // Per currency, how many of the six rewards at least and at most.
    std::vector<std::tuple<std::string, size_t, size_t>> counts;
  } cases[] = {
      {"one item of diversity 1 fills six passes", {Item("Cash", 10, 20)}, 0, {{"Cash", 6, 6}}},
      // Eight drawn in one pass, shuffled, six kept: each keeps two at least.
      {"two items of diversity 4", {Item("Cash", 10, 20, 4, 4), Item("Gold", 1, 3, 4, 4)}, 0, {{"Cash", 2, 4}, {"Gold", 2, 4}}},
      {"an item with chance 0 is never drawn", {Item("Gold", 1, 1, 3, 3, 0), Item("Cash", 10, 20)}, 0, {{"Cash", 6, 6}}},
      {"card and building items fill no box", {Item("Cash", 10, 20)}, 3, {{"Cash", 6, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.items, {}, 2, true, c.otherItems);
    // The draw is random, so a single one could land inside the limits by luck; twenty make a
    // wrong range much more likely to show.
    for (int draw = 0; draw < 20; ++draw) {
      const std::vector<app::Reward> rewards = shop->GenerateRewards();
      ASSERT_EQ(rewards.size(), 6u);
      for (const auto& [currency, least, most] : c.counts) {
        size_t count = 0;
        // Each reward holds exactly one currency, as checked below, so six rewards with Cash leave
        // no box for anything else. That is how the chance 0 case proves that Gold never appears.
        for (const app::Reward& reward : rewards) count += reward.Currencies().Contains(currency) ? 1 : 0;
        EXPECT_GE(count, least);
        EXPECT_LE(count, most);
      }
      for (const app::Reward& reward : rewards) {
        ASSERT_EQ(reward.Currencies().KeyCount(), 1);
        for (const app::GiftShopCurrencyItem& item : c.items) {
          if (!reward.Currencies().Contains(item.Currency)) continue;
          const int64_t amount = reward.Currencies().GetValue(item.Currency);
          // Both ends of the range are allowed: for Cash from 10 to 20, amounts of 10 and 20 pass.
          EXPECT_GE(amount, item.MinAmount);
          EXPECT_LE(amount, item.MaxAmount);
        }
      }
    }
  }
}

TEST_F(GiftShopTest, ABalanceThatCanFillNoBoxEndsTheDrawAndSwitchesTheShopOff) {
  // With the level reached, only the empty draw can be what keeps the shop switched off.
  Level(2);
  struct Case {
    const char* name;
    std::vector<app::GiftShopCurrencyItem> items;
    size_t otherItems;
  } cases[] = {
      {"only card and building items", {}, 2},
      {"every chance zero", {Item("Cash", 1, 5, 1, 1, 0)}, 0},
      {"every diversity below 1", {Item("Cash", 1, 5, 0, 0)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is shared by the cases; without clearing it, the error of the first case would
    // satisfy the later ones.
    logs.Clear();
    Make(c.items, {}, 2, true, c.otherItems);
    EXPECT_TRUE(shop->CurrentRewards().empty());
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "[GiftShopManager] No reward item can fill a gift box"));
    EXPECT_FALSE(shop->IsEnabled());
    // Five tickets are exactly the price of a round, so the refusal below cannot come from a lack
    // of tickets.
    state->EarnCurrencies(app::Currency::TicketCurrency(5), foundation::CurrenciesEarnedReason::CheatMenu);
    shop->StartRound(true);
    EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
    // An empty draw leaves no rewards entry in the node.
    EXPECT_FALSE(shop->Serialize().Contains(GiftShopManager::CurrentRewardsKey));
  }
}

TEST_F(GiftShopTest, RangesWrittenTheWrongWayRoundAreSwapped) {
  // The amounts 50 to 10 are read as 10 to 50 and the diversity 3 to 1 as 1 to 3. Amounts are
  // checked against the swapped limits below; for the diversity the warning is the evidence, since
  // Cash fills all six boxes either way.
  Make({Item("Cash", 50, 10, 3, 1)});
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "Cash: maxAmount 10 is below minAmount 50; the two are swapped"));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "maxDiversityAmount 1 is below minDiversityAmount 3"));
  ASSERT_EQ(shop->CurrentRewards().size(), 6u);
  for (const app::Reward& reward : shop->CurrentRewards()) {
    EXPECT_GE(reward.Currencies().GetValue("Cash"), 10);
    EXPECT_LE(reward.Currencies().GetValue("Cash"), 50);
  }
}

TEST_F(GiftShopTest, ARoundWithTicketsNeedsTheLevelAndTheTicketsAndIsSavedAtOnce) {
  MakeDefault();
  state->EarnCurrencies(app::Currency::TicketCurrency(7), foundation::CurrenciesEarnedReason::CheatMenu);
  // One level below the unlock.
  EXPECT_FALSE(shop->IsEnabled());
  // The 7 tickets would pay for this round, so it is the level alone that stops it.
  shop->StartRound(true);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  Level(2);
  EXPECT_TRUE(shop->IsEnabled());
  EXPECT_TRUE(shop->CanAffordRound());
  shop->StartRound(true);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::ChooseGift);
  EXPECT_EQ(state->Balance().GetValue("Ticket"), 2);
  // One save in total: the refused start above did not save, and the accepted one did so right
  // after taking 5 of the 7 tickets.
  EXPECT_EQ(saver.saves, 1);
  // The default -1 is no state, so a missing key fails the check instead of passing for a real
  // one.
  EXPECT_EQ(saver.saved.Get<int32_t>(GiftShopManager::StateKey, -1), static_cast<int32_t>(GiftShopState::ChooseGift));
  // Not in PreStart: nothing more is spent.
  shop->StartRound(true);
  EXPECT_EQ(state->Balance().GetValue("Ticket"), 2);

  // Too few tickets for the next round.
  shop->ChooseGift(0);
  shop->ShowReward();
  // The boxes hold only Cash, Gold or FoodFish, so collecting adds no tickets and the balance
  // stays at 2, below the price of 5.
  ContinueAndCollect();
  // The round can also be completed straight from OpenOtherBoxes, without waiting for
  // OnOtherBoxesOpened.
  shop->TryCompleteRound();
  ASSERT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  EXPECT_FALSE(shop->CanAffordRound());
  shop->StartRound(true);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
}

TEST_F(GiftShopTest, AFreeRoundNeedsTheCooldownToHavePassed) {
  MakeDefault();
  Level(2);
  EXPECT_TRUE(shop->CanWatchAd());
  shop->StartRound(false);
  ASSERT_EQ(shop->CurrentState(), GiftShopState::ChooseGift);
  // The cooldown starts when the free round starts, not when its reward is collected. The test
  // clock moves only through Advance, so the times can be compared exactly.
  EXPECT_EQ(shop->LastAdWatched(), clock.UtcNow());
  shop->ChooseGift(1);
  shop->ShowReward();
  ContinueAndCollect();
  shop->TryCompleteRound();

  clock.Advance(100);
  // 100 of the 3600 seconds have passed, which leaves 3500.
  EXPECT_EQ(shop->GetNextFreeRoundTime(), clock.UtcNow().AddSeconds(3500));
  EXPECT_FALSE(shop->CanWatchAd());
  // Asked anyway (a second video, a stale button): no round starts.
  shop->StartRound(false);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  // This makes exactly 3600 seconds since the free round: the cooldown is over at its last second,
  // not one later.
  clock.Advance(3500);
  EXPECT_TRUE(shop->CanWatchAd());

  // Without the ad button there is never a free round.
  Make({Item("Cash", 1, 2)}, {}, 2, false);
  // The empty node has no earlier free round, so no cooldown is running and the missing button
  // alone decides.
  EXPECT_FALSE(shop->CanWatchAd());
}

TEST_F(GiftShopTest, ARoundShowsTheChosenRewardAndThenOpensTheOthers) {
  MakeDefault();
  Level(2);
  int changes = 0;
  host::EventSubscription<> followed(shop->StateChangedEvent, [&] { ++changes; });
  // Wrong-state calls do nothing.
  shop->ChooseGift(3);
  shop->TryCompleteRound();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  EXPECT_EQ(changes, 0);

  shop->StartRound(false);
  const std::string rewards = Texts(shop->CurrentRewards());
  // Taken by value, because completing the round replaces the list this reward comes from.
  const app::Reward chosen = shop->CurrentRewards()[3];
  // A box that is not there is refused: the round still waits for a choice.
  for (int32_t missing : {-2, -1, 6}) {
    shop->ChooseGift(missing);
    EXPECT_EQ(shop->CurrentState(), GiftShopState::ChooseGift) << missing;
    EXPECT_EQ(shop->ChosenGiftIndex(), -1) << missing;
  }
  shop->ChooseGift(3);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::GiftChosen);
  EXPECT_EQ(shop->ChosenGiftIndex(), 3);
  shop->ShowReward();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::ShowReward);
  auto box = Requested<app::GiftBoxRewardPopupRequest>();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GiftBoxType, foundation::GiftBoxType::BlueYellow);
  EXPECT_TRUE(box->OpenInstant);
  // The other boxes wait for the chosen reward's collect.
  shop->OnOtherBoxesOpened();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::ShowReward);
  // A continue that comes twice asks for one reward popup.
  box->OnContinueCallback();
  box->OnContinueCallback();
  auto receive = Requested<app::ReceiveRewardPopupRequest>();
  ASSERT_TRUE(receive);
  EXPECT_EQ(receive->Reward.ToString(), chosen.ToString());
  EXPECT_EQ(receive->CurrenciesEarnedReason, foundation::CurrenciesEarnedReason::GiftShop);
  EXPECT_EQ(receive->WarehouseSource, foundation::WarehouseSource::GiftShop);
  EXPECT_TRUE(receive->DistributeRewards);
  const int savesBefore = saver.saves;
  receive->OnCollect(receive->Reward);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::OpenOtherBoxes);
  EXPECT_FALSE(popups.IsPopupRequested(box));
  // Saved at once, as the boxes open.
  EXPECT_EQ(saver.saves, savesBefore + 1);
  // A second collect changes nothing.
  receive->OnCollect(receive->Reward);
  EXPECT_EQ(shop->CurrentState(), GiftShopState::OpenOtherBoxes);
  // The unchosen boxes still have to be shown, so the six rewards must stay as they were until the
  // round is completed.
  EXPECT_EQ(Texts(shop->CurrentRewards()), rewards);

  shop->OnOtherBoxesOpened();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::ShowOtherRewards);
  // The popup's delayed call coming late shows the collected reward no second time.
  shop->ShowReward();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::ShowOtherRewards);
  EXPECT_FALSE(popups.IsPopupRequested<app::GiftBoxRewardPopupRequest>());
  shop->TryCompleteRound();
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  EXPECT_EQ(shop->ChosenGiftIndex(), -1);
  EXPECT_NE(Texts(shop->CurrentRewards()), rewards);
  // One event per real change: ChooseGift, GiftChosen, ShowReward, OpenOtherBoxes,
  // ShowOtherRewards and PreStart again. The refused and repeated calls raised none.
  EXPECT_EQ(changes, 6);
}

TEST_F(GiftShopTest, StoredStatesAreRestored) {
  MakeDefault();
  const persistence::StorageDictionary fresh = Copy(shop->Serialize());
  const std::string rewards = Texts(shop->CurrentRewards());
  // The state tells whether the reward is still owed. ShowReward (3) means it was not collected
  // yet, so the popup comes back; OpenOtherBoxes (4) and ShowOtherRewards (5) come after the
  // collect, so the round starts over with new boxes. An unreadable state falls back to PreStart
  // with an error but keeps the stored rewards.
  struct Case {
    const char* name;
    persistence::SaveValue state;
    int32_t chosen;
    GiftShopState restored;
    bool keepsRewards;
    bool rewardPopup;
    bool logged = false;
  } cases[] = {
      {"PreStart", persistence::SaveValue(int32_t{0}), -1, GiftShopState::PreStart, true, false},
      {"ChooseGift", persistence::SaveValue(int32_t{1}), -1, GiftShopState::ChooseGift, true, false},
      {"GiftChosen", persistence::SaveValue(int32_t{2}), 4, GiftShopState::GiftChosen, true, false},
      {"ShowReward shows the reward again", persistence::SaveValue(int32_t{3}), 4, GiftShopState::ShowReward, true, true},
      {"ShowReward without a box shows nothing", persistence::SaveValue(int32_t{3}), -1, GiftShopState::ShowReward, true, false},
      {"ShowReward with a box beyond six", persistence::SaveValue(int32_t{3}), 6, GiftShopState::ShowReward, true, false, true},
      {"OpenOtherBoxes starts over", persistence::SaveValue(int32_t{4}), 4, GiftShopState::PreStart, false, false},
      {"ShowOtherRewards starts over", persistence::SaveValue(int32_t{5}), 4, GiftShopState::PreStart, false, false},
      {"an unknown state", persistence::SaveValue(int32_t{9}), -1, GiftShopState::PreStart, true, false, true},
      {"a state of another kind", persistence::SaveValue(std::string("ChooseGift")), -1, GiftShopState::PreStart, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    // Popups outlive the manager, so one left by the previous case would be taken for a popup of
    // this one.
    popups.CloseAllPopups(true);
    persistence::StorageDictionary node = Copy(fresh);
    // Written into the map directly, since the cases store values of different kinds under the
    // same key.
    node.InternalDictionary()->insert_or_assign(std::string(GiftShopManager::StateKey), c.state);
    node.Set(GiftShopManager::ChosenGiftIndexKey, c.chosen);
    Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, node);
    EXPECT_EQ(shop->CurrentState(), c.restored);
    EXPECT_EQ(Texts(shop->CurrentRewards()) == rewards, c.keepsRewards);
    ASSERT_EQ(shop->CurrentRewards().size(), 6u);
    EXPECT_EQ(static_cast<bool>(Requested<app::GiftBoxRewardPopupRequest>()), c.rewardPopup);
    // Starting over must also drop the stored choice of box 4, or the new round would begin with a
    // box already chosen.
    if (c.restored == GiftShopState::PreStart && !c.keepsRewards) {
      EXPECT_EQ(shop->ChosenGiftIndex(), -1);
    }
    EXPECT_EQ(logs.Contains(host::LogLevel::Error, "[GiftShopManager]"), c.logged);
  }
}

TEST_F(GiftShopTest, BadStoredRewardsAndTimesAreReadSafely) {
  MakeDefault();
  const persistence::StorageDictionary fresh = Copy(shop->Serialize());
  const std::string rewards = Texts(shop->CurrentRewards());

  struct Case {
    const char* name;
    std::function<void(persistence::StorageDictionary&)> spoil;
  } cases[] = {
      {"not a list", [](auto& node) { node.Set(GiftShopManager::CurrentRewardsKey, int32_t{3}); }},
      {"an entry that is no dictionary",
       [](auto& node) {
         // One unreadable entry out of six discards the whole list; the other five are not kept or
         // topped up.
         node.InternalDictionary()->at(GiftShopManager::CurrentRewardsKey).AsList()->items[2] =
             persistence::SaveValue(int32_t{1});
       }},
      {"fewer than six",
       [](auto& node) { node.InternalDictionary()->at(GiftShopManager::CurrentRewardsKey).AsList()->items.pop_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    persistence::StorageDictionary node = Copy(fresh);
    // Copy shares the list with the fresh node, so the list gets a copy of its own here. Otherwise
    // pop_back would shorten the fresh list too, and the cases after it would start from spoiled
    // data.
    auto list = std::make_shared<persistence::SaveList>(*node.InternalDictionary()->at(GiftShopManager::CurrentRewardsKey).AsList());
    node.InternalDictionary()->insert_or_assign(std::string(GiftShopManager::CurrentRewardsKey), persistence::SaveValue(list));
    c.spoil(node);
    Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, node);
    EXPECT_EQ(shop->CurrentRewards().size(), 6u);
    EXPECT_NE(Texts(shop->CurrentRewards()), rewards);
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "six new ones are drawn"));
  }

  // A free round stored in the future reads as now.
  persistence::StorageDictionary future = Copy(fresh);
  // Taken literally, a time five hours ahead would block the free round for six hours. Read as
  // now, it costs the player one normal cooldown of 3600 seconds at most.
  future.Set(GiftShopManager::LastAdWatchedFreeRoundKey, clock.UtcNow().AddHours(5));
  Make({Item("Cash", 1, 2)}, future);
  EXPECT_EQ(shop->LastAdWatched(), clock.UtcNow());
  EXPECT_EQ(shop->GetNextFreeRoundTime(), clock.UtcNow().AddSeconds(3600));
}

TEST_F(GiftShopTest, ARestoredRewardIsShownOnceAndTheNextRoundGetsNewBoxes) {
  MakeDefault();
  Level(2);
  shop->StartRound(false);
  shop->ChooseGift(2);
  // Quit after the box was chosen and the reward shown, before it was collected.
  shop->ShowReward();
  const persistence::StorageDictionary quit = Copy(shop->Serialize());
  const std::string rewards = Texts(shop->CurrentRewards());
  // The popup from before the quit must go, or ContinueAndCollect could pick up the old manager's
  // request instead of the restored one.
  popups.CloseAllPopups(true);

  Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, Copy(quit));
  ASSERT_EQ(shop->CurrentState(), GiftShopState::ShowReward);
  // After a restart, collecting ends the round at once: the state goes from ShowReward to
  // PreStart, without OpenOtherBoxes and without a call to TryCompleteRound.
  ContinueAndCollect();
  // The player has seen the chosen box's reward: the next round must not offer the same six.
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  EXPECT_EQ(shop->ChosenGiftIndex(), -1);
  EXPECT_NE(Texts(shop->CurrentRewards()), rewards);
}

TEST_F(GiftShopTest, ARestartRightAfterTheRewardIsCollectedDoesNotPayItAgain) {
  MakeDefault();
  Level(2);
  shop->StartRound(false);
  shop->ChooseGift(5);
  shop->ShowReward();
  // The last autosave happened here, while the reward was still to be collected.
  const persistence::StorageDictionary autosaved = Copy(shop->Serialize());
  ContinueAndCollect();
  ASSERT_EQ(shop->CurrentState(), GiftShopState::OpenOtherBoxes);
  popups.CloseAllPopups(true);

  // The game is killed before the next autosave: the early save is what the restart reads.
  ASSERT_GE(saver.saves, 1);
  // The save made during the collect holds OpenOtherBoxes, which is restored as PreStart with no
  // popup, so the reward already paid is not offered again.
  Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, Copy(saver.saved));
  EXPECT_EQ(shop->CurrentState(), GiftShopState::PreStart);
  EXPECT_FALSE(Requested<app::GiftBoxRewardPopupRequest>());
  // Without it the reward would be offered again.
  Make({Item("Cash", 100, 200, 1, 2), Item("Gold", 1, 5), Item("FoodFish", 10, 20, 2, 3)}, Copy(autosaved));
  // The counter-check: the same restart from the older node does bring the popup back, so it is
  // the save at the collect that prevents a second payment.
  EXPECT_TRUE(Requested<app::GiftBoxRewardPopupRequest>());
}

}  // namespace
}  // namespace fernwake::ads
