/*
 * Runs CardPackManager on the shipped card properties and checks when a pack can open, what
 * opening and collecting it does, and what survives a restart. A test first shapes the stored
 * node, the clock, the balance or the scripted video, then builds a manager over them and reads
 * its answers, events, popups and pending rewards. The game state, stats, popups, distributor and
 * video belong to the fixture, so their counts run on when a test replaces its manager. Unconsumed
 * rewards belong to one manager and reach the next only through the saved node.
 */
#include "cards/card_pack_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/card_pack_popup_request.h"
#include "cards/cards_fixture.h"
#include "economy/rewards/rewards_fixture.h"

namespace fernwake::cards {
namespace {

using foundation::CardPackType;

// Holds one provider at a time. Unregistering clears it only for the provider that is registered
// now: in "manager = Make(...)" the new manager is built before the old one is destroyed, so an
// old one that signs off late must not wipe out its successor.
class FakeNotifications final : public island::ILocalNotificationManager {
 public:
  // Both conditions must hold, so a manager that asks about a channel other than FreeRewards gets
  // no even while allowed is true.
  bool CanScheduleNotifications(island::NotificationChannelId channel) const override {
    return allowed && channel == island::NotificationChannelId::FreeRewards;
  }
  void RegisterNotificationProvider(island::INotificationProvider* provider) override { registered = provider; }
  void UnregisterNotificationProvider(island::INotificationProvider* provider) override {
    if (registered == provider) registered = nullptr;
  }
  bool allowed = true;
  island::INotificationProvider* registered = nullptr;
};

// A store product as the store hands it to the consumers.
class PackProduct final : public economy::ConsumableProduct {
 public:
  PackProduct(std::string gameProductName, app::StoreProductCategory category) {
    _product.GameProductName = std::move(gameProductName);
    _product.Category = category;
    _product.Title = "A pack";
  }
  app::StoreProductCategory Category() const override { return _product.Category; }
  std::string Title() const override { return _product.Title; }
  int32_t CraneCount() const override { return 0; }
  // Returns a default reward whatever the product is, so the contents of an opened pack cannot
  // come from here.
  std::optional<app::Reward> ToReward(const app::BuildingPropertiesList&) const override { return app::Reward(); }
  const app::FERNStoreProduct& Product() const override { return _product; }

 private:
  app::FERNStoreProduct _product;
};

class CardPackManagerTest : public testing::CardsTest {
 protected:
  // Drops whatever was logged before the test body, so that the log checks see only messages the
  // test itself caused.
  CardPackManagerTest() { logs.Clear(); }
  // Builds a manager as a start from the given save would; the default empty node stands for a new
  // game. It uses the game state that is current at the call, so a test that swaps game must do so
  // first. Each saveNow request only adds one to saves.
  std::unique_ptr<CardPackManager> Make(persistence::StorageDictionary node = {}) {
    return std::make_unique<CardPackManager>(
        std::move(node), Shipped().CardPackManagerProperties(), Shipped().BuildingPropertiesList(),
        Shipped().AllCardProperties(), Shipped().AllAnimalProperties(),
        CardPackManager::Services{.gameState = *game,
                                  .gameStats = stats,
                                  .routineRunner = runner,
                                  .popupManager = popups,
                                  .videoAdsManager = video,
                                  .rewardDistributor = distributor,
                                  .notifications = &notifications,
                                  .saveNow = [this] { ++saves; }});
  }
  // A stored node whose free pack was last collected `hoursAgo` hours ago.
  persistence::StorageDictionary CollectedAgo(double hoursAgo) {
    persistence::StorageDictionary node;
    // A negative argument gives a time ahead of the clock: -100 stores a collect time 100 hours
    // from now.
    node.Set(CardPackManager::LastCardPackCollectTimeKey, clock.UtcNow().AddHours(-hoursAgo));
    return node;
  }
  int PackPopups() const {
    int n = 0;
    // The predicate turns down each request it is shown, so the search does not end at the first
    // match and n counts them all.
    popups.IsPopupRequested<app::CardPackPopupRequest>([&n](const app::CardPackPopupRequest&) {
      ++n;
      return false;
    });
    return n;
  }
  // This and SkipLevel read the shipped values, so the tests state times and levels relative to
  // them and keep working when the balancing changes.
  double RefreshHours() const { return Shipped().CardPackManagerProperties().FreeCardPackRefreshTimerHours(); }
  int32_t SkipLevel() const { return Shipped().CardPackManagerProperties().FreeCardPackSkipRefreshTimeLevel(); }
  // A game state on the player level given.
  void AtLevel(int32_t level) {
    // Only the level is stored, so the rest of the state starts as it does for an empty save. The
    // previous game state is destroyed by the assignment, so no manager built on it may still be
    // in use.
    persistence::StorageDictionary node;
    node.Set(economy::GameState::LevelKey, level);
    game = std::make_unique<economy::GameState>(node, Shipped().MultiplierProperties(), popups, runner,
                                                Shipped().GameStateProperties(), steps, stats,
                                                Shipped().BalanceCurrencies());
  }

  // These outlive the managers, which are locals of the test bodies and so are destroyed before
  // the fixture whose services they use.
  economy::testing::ScriptedVideoBudget video;
  economy::RewardDistributor distributor{persistence::StorageDictionary{}, Shipped().BuildingPropertiesList(),
                                         Shipped().WalkerPropertiesList()};
  FakeNotifications notifications;
  int saves = 0;
};

// ---- openable state ----

TEST_F(CardPackManagerTest, OpenableStateFollowsTheTimerTheVideoAndTheTokens) {
  struct Case {
    const char* what;
    double hoursAgo;
    bool videoReady;
    int64_t basicTokens;
    bool free, basic;
  };
  const double full = RefreshHours();
  // The free pack needs both a finished timer and a ready video, while the basic pack looks at
  // tokens alone: ten are enough, nine are not.
  const Case cases[] = {
      {"timer running, video ready", full / 2, true, 0, false, false},
      {"timer run out, no video", full + 1, false, 0, false, false},
      {"timer run out, video ready", full + 1, true, 0, true, false},
      {"timer running, tokens for a basic pack", full / 2, true, 10, false, true},
      {"one token short", full / 2, true, 9, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh game state for each case keeps tokens from adding up. Without it the ten from the
    // fourth case would join the nine of the last one, and 19 would open a basic pack.
    game = BuildShipped();
    if (c.basicTokens > 0) game->EarnCurrencies(app::Currency("BasicToken", c.basicTokens),
                                                 foundation::CurrenciesEarnedReason::Unknown);
    // Set before the manager is built, because the checks below read the state it works out at its
    // start, with no event or step in between.
    video.ready = c.videoReady;
    auto manager = Make(CollectedAgo(c.hoursAgo));
    EXPECT_EQ(manager->HasOpenableFreeCardPack(), c.free);
    EXPECT_EQ(manager->CanOpenCardPack(CardPackType::Basic), c.basic);
    EXPECT_FALSE(manager->CanOpenCardPack(CardPackType::Challenge));
    // The total is the sum of the two flags, so the fourth case, with no free pack and one basic
    // pack, expects 0 + 1 = 1.
    EXPECT_EQ(manager->TotalOpenableCardPacks(), int(c.free) + int(c.basic));
    // In the second case the period is over but no video is ready, and a manager that has not been
    // stepped yet still reports a running timer. Only an openable free pack makes this false here.
    EXPECT_EQ(manager->IsTimerRunning(), !c.free);
  }
}

TEST_F(CardPackManagerTest, TheFreePackWaitsForItsTimerAndAVideoAndItsChangesAreRaisedOnce) {
  video.ready = false;
  // A new game waits a full period.
  auto manager = Make();
  // With no collect time stored the wait counts from now, so the whole period is left, in seconds
  // and within one second.
  EXPECT_NEAR(manager->FreeCardPackTimeRemaining().TotalSeconds(), RefreshHours() * 3600, 1);
  std::vector<CardPackType> changes;
  manager->CardPackOpenableChangedEvent.Subscribe(
      host::Delegate<void(CardPackType)>::Keyed(this, "t", [&](CardPackType type) { changes.push_back(type); }));

  // The timer runs out in real seconds, but there is no video yet.
  manager = Make(CollectedAgo(RefreshHours() - 2.0 / 3600));
  // The event belongs to the manager, so the new one needs its own subscription; the one above
  // went with the manager it was made on.
  manager->CardPackOpenableChangedEvent.Subscribe(
      host::Delegate<void(CardPackType)>::Keyed(this, "t", [&](CardPackType type) { changes.push_back(type); }));
  // The pack was collected two seconds (2.0 / 3600 hours) short of a full period ago, so three
  // seconds take the clock past the end. The steps then let the timer routine run and notice it.
  clock.Advance(3);
  fx.Step(4);
  EXPECT_FALSE(manager->IsTimerRunning());
  EXPECT_FALSE(manager->HasOpenableFreeCardPack());
  // The timer ending does not raise the event by itself, since the pack is still not openable
  // without a video.
  EXPECT_TRUE(changes.empty());

  video.ready = true;
  // The first raise turns the pack openable and is passed on. The second finds the same state and
  // must add nothing to changes.
  video.AvailabilityChangedEvent.Raise();
  video.AvailabilityChangedEvent.Raise();
  EXPECT_TRUE(manager->HasOpenableFreeCardPack());
  EXPECT_EQ(changes, std::vector<CardPackType>{CardPackType::Free}) << "raised on a change only";
}

TEST_F(CardPackManagerTest, TheCollectTimeSurvivesARestartAndOneLaterThanNowReadsAsNow) {
  auto manager = Make(CollectedAgo(1));
  const foundation::DateTime refresh = manager->FreeCardPackRefreshTime();
  persistence::StorageDictionary saved = manager->Serialize();
  manager.reset();
  clock.Advance(600);
  // The refresh time is the same moment although ten minutes went by between the two managers, so
  // the save holds a point in time and not the time left.
  EXPECT_EQ(Make(saved)->FreeCardPackRefreshTime(), refresh);

  logs.Clear();
  manager = Make(CollectedAgo(-100));
  // The stored time lies 100 hours ahead. Taken as it stands it would make the player wait the
  // period plus 100 hours; read as now, it leaves just one period.
  EXPECT_NEAR(manager->FreeCardPackTimeRemaining().TotalSeconds(), RefreshHours() * 3600, 1);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "lies after now"));
}

// ---- the free pack ----

TEST_F(CardPackManagerTest, ADoubleTapOrALateVideoResultOpensOneFreePack) {
  // Holds back the result of a shown video until Finish is called, which leaves room for the
  // second tap.
  video.answerLater = true;
  auto manager = Make(CollectedAgo(RefreshHours() + 1));
  ASSERT_TRUE(manager->HasOpenableFreeCardPack());
  int opened = 0;
  manager->OpenedFreeCardPackEvent.Subscribe(host::Delegate<void()>::Keyed(this, "o", [&] { ++opened; }));

  manager->ShowFreeCardPackAd();
  manager->ShowFreeCardPackAd();  // a second tap while the video shows
  // The second tap must not start another video while the first has yet to report.
  EXPECT_EQ(video.shown, 1);
  video.Finish(true);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(PackPopups(), 1);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
  // Opening resets the collect time, so the pack closes again even though a video is still ready.
  EXPECT_FALSE(manager->HasOpenableFreeCardPack());
  EXPECT_TRUE(manager->IsTimerRunning()) << "the timer restarts";
  EXPECT_NEAR(manager->FreeCardPackTimeRemaining().TotalSeconds(), RefreshHours() * 3600, 1);
  EXPECT_EQ(stats.CardPacks().NumberOfFreeCardPacksOpened().Value(), 1);

  // A video started before the pack was opened another way reports late: nothing more opens.
  manager = Make(CollectedAgo(RefreshHours() + 1));
  // Here the video is under way when OpenFreeCardPack opens the pack directly. The late success
  // then meets a restarted timer, and the single unconsumed reward is the one from the direct
  // call.
  manager->ShowFreeCardPackAd();
  manager->OpenFreeCardPack();
  video.Finish(true);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);

  // A video not watched to the end opens nothing, and a later tap may try again.
  manager = Make(CollectedAgo(RefreshHours() + 1));
  manager->ShowFreeCardPackAd();
  // A false result leaves the timer alone and ends the wait for the video, so the next tap gets
  // through.
  video.Finish(false);
  EXPECT_TRUE(manager->UnconsumedRewards().empty());
  manager->ShowFreeCardPackAd();
  // The count runs over the three managers: one video for the double tap, one that reported late,
  // one broken off and one for the retry.
  EXPECT_EQ(video.shown, 4);
}

TEST_F(CardPackManagerTest, LevelJumpsAroundTheSkipLevelGiveTheFirstFreePackOnlyToAPlayerWhoNeverOpenedOne) {
  const int32_t skip = SkipLevel();
  struct Case {
    int32_t from, to;
    bool openedBefore;
    bool openable;
  };
  // The jump must start below the skip level and end on or above it. If the level were 5, then 4
  // to 5 and 3 to 6 would count, 5 to 6 would start too late and 3 to 4 would stop short. An
  // earlier free pack rules it out in the last case.
  const Case cases[] = {
      {skip - 1, skip, false, true},       {skip - 2, skip + 1, false, true}, {skip, skip + 1, false, false},
      {skip - 2, skip - 1, false, false},  {skip - 1, skip, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (c.openedBefore ? ", one opened" : ""));
    // The game state already stands on the new level when the event is fired below.
    AtLevel(c.to);
    // Own stats for each case, so that the free pack counted in one cannot affect another. They
    // are declared before the manager and therefore outlive it.
    economy::GameStats freshStats{persistence::StorageDictionary{}, analytics, Records()};
    if (c.openedBefore) freshStats.CardPacks().CardPackOpened(CardPackType::Free, app::Currency::Invalid());
    // Built by hand because Make passes the fixture's stats. A pack collected zero hours ago has
    // its whole wait ahead, so only the level jump can make it openable.
    auto manager = std::make_unique<CardPackManager>(
        CollectedAgo(0), Shipped().CardPackManagerProperties(), Shipped().BuildingPropertiesList(),
        Shipped().AllCardProperties(), Shipped().AllAnimalProperties(),
        CardPackManager::Services{.gameState = *game, .gameStats = freshStats, .routineRunner = runner, .popupManager = popups, .videoAdsManager = video, .rewardDistributor = distributor});
    game->FireLevelUpEvent(c.from, c.to);
    EXPECT_EQ(manager->HasOpenableFreeCardPack(), c.openable);
  }
}

// ---- tokens ----

TEST_F(CardPackManagerTest, ATokenPackIsSpentOpenedAndSavedAndOneThePlayerCannotPayOpensNothing) {
  game->EarnCurrencies(app::Currency("WildToken", 10), foundation::CurrenciesEarnedReason::Unknown);
  auto manager = Make();
  std::vector<CardPackType> bought;
  manager->CardPackPurchasedWithTokensEvent.Subscribe(
      host::Delegate<void(CardPackType)>::Keyed(this, "b", [&](CardPackType type) { bought.push_back(type); }));
  int intents = 0;
  // An intent is raised for each attempt, paid or not, while the purchase event above follows only
  // a pack that was paid for.
  manager->CardPackOpenIntentEvent.Subscribe(host::Delegate<void()>::Keyed(this, "i", [&] { ++intents; }));
  ASSERT_TRUE(manager->CanOpenCardPack(CardPackType::Wild));

  manager->BuyCardPackWithTokens(*manager->GetCardPack(CardPackType::Wild));
  EXPECT_EQ(bought, std::vector<CardPackType>{CardPackType::Wild});
  // The pack takes the ten tokens earned above, which leaves nothing for a second one.
  EXPECT_EQ(game->Balance().GetValue("WildToken"), 0);
  EXPECT_FALSE(manager->CanOpenCardPack(CardPackType::Wild)) << "the balance change updates the paid packs";
  EXPECT_EQ(PackPopups(), 1);
  EXPECT_EQ(saves, 1) << "the spend and the pack are saved together";

  // With a balance of zero the intent goes up to two, but nothing is spent, opened or saved.
  manager->BuyCardPackWithTokens(*manager->GetCardPack(CardPackType::Wild));
  EXPECT_EQ(intents, 2);
  EXPECT_EQ(bought.size(), 1u);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
  EXPECT_EQ(saves, 1);
}

// ---- collecting ----

TEST_F(CardPackManagerTest, CollectingHandsTheRewardOnWithTheReasonOfItsPackAndTheBonusOnlyWhenWon) {
  struct Case {
    // A plain number and not the enum, so that the table can hold 17, for which the expected
    // reason is Unknown.
    int32_t type;
    foundation::CurrenciesEarnedReason reason;
  };
  using R = foundation::CurrenciesEarnedReason;
  const Case cases[] = {{0, R::FreeCardPack},     {1, R::BasicCardPack},      {2, R::ExploreCardPack},
                        {3, R::WildCardPack},     {4, R::ChallengeCardPack},  {17, R::Unknown}};
  // Only waiting packs pay, so the cases wait in the save the manager starts from.
  std::vector<persistence::StorageDictionary> waiting;
  for (const Case& c : cases) {
    CardPackRewards rewards;
    rewards.CardPackType = static_cast<CardPackType>(c.type);
    rewards.Reward = app::Reward(app::Currencies{app::Currency("Cash", 10)}, {});
    rewards.BonusReward = app::Reward(app::Currencies{app::Currency("Gold", 2)}, {});
    // Each pack carries a bonus of two Gold, but only type 3 is marked as having won it, so the
    // others must pay their Cash and no Gold.
    rewards.BonusRewardGiven = c.type == 3;
    waiting.push_back(rewards.Serialize());
  }
  persistence::StorageDictionary node;
  // The entries are dictionaries already, so the converter hands them back unchanged.
  node.Set(CardPackManager::UnconsumedRewardsKey, waiting, [](const persistence::StorageDictionary& n) { return n; });
  auto manager = Make(node);
  // Taken as a copy, because each ConsumeRewards below removes an entry from the manager's own
  // list.
  const std::vector<std::shared_ptr<CardPackRewards>> restored = manager->UnconsumedRewards();
  ASSERT_EQ(restored.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.type);
    manager->ConsumeRewards(restored[i]);
    // The distributor adds to its end, so the last pending reward is the one just handed over.
    const economy::PendingReward& pending = distributor.PendingRewards().back();
    EXPECT_EQ(pending.CurrenciesEarnedReason(), c.reason);
    EXPECT_EQ(pending.Reward().Currencies().GetValue("Gold"), c.type == 3 ? 2 : 0);
    EXPECT_EQ(pending.Reward().Currencies().GetValue("Cash"), 10);
  }
  EXPECT_TRUE(manager->UnconsumedRewards().empty());
}

TEST_F(CardPackManagerTest, APackCollectedTwiceOrNeverOpenedGrantsNothing) {
  auto manager = Make();
  manager->OpenChallengesCardPack();
  // The copy keeps the rewards alive after they are collected, so the same object can be offered a
  // second time.
  const std::vector<std::shared_ptr<CardPackRewards>> opened = manager->UnconsumedRewards();
  ASSERT_EQ(opened.size(), 1u);
  manager->ConsumeRewards(opened[0]);
  const size_t paid = distributor.PendingRewards().size();
  EXPECT_TRUE(manager->UnconsumedRewards().empty());

  logs.Clear();
  // The pack has left the waiting list, so the call logs an error and hands nothing to the
  // distributor.
  manager->ConsumeRewards(opened[0]);
  EXPECT_EQ(distributor.PendingRewards().size(), paid) << "a double collect pays once";
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "not waiting"));

  // Rewards made by hand were never on the waiting list, so their 500 Gold must not be paid
  // however well formed they are.
  auto stranger = std::make_shared<CardPackRewards>();
  stranger->Reward = app::Reward(app::Currencies{app::Currency("Gold", 500)}, {});
  manager->ConsumeRewards(stranger);
  EXPECT_EQ(distributor.PendingRewards().size(), paid) << "rewards this manager never opened";
}

TEST_F(CardPackManagerTest, OpenedPacksAreShownAgainAfterARestartUntilCollectedAndBadEntriesAreKept) {
  auto manager = Make();
  manager->OpenChallengesCardPack();
  manager->OpenChallengesCardPack();
  const std::vector<std::shared_ptr<CardPackRewards>> opened = manager->UnconsumedRewards();
  ASSERT_EQ(opened.size(), 2u);
  // Leaves only the second pack in the save, so opened[1] has to come back as restored[0].
  manager->ConsumeRewards(opened[0]);
  persistence::StorageDictionary saved = manager->Serialize();
  // An entry of no pack type (still paid content) and one whose reward does not read.
  persistence::StorageDictionary strange = opened[1]->Serialize();
  strange.Set(CardPackRewards::CardPackTypeKey, int32_t{9});
  persistence::StorageDictionary broken;
  broken.Set(CardPackRewards::CardPackTypeKey, int32_t{1});
  broken.Set(CardPackRewards::RewardKey, std::string("not a reward"));
  {
    // The saved list grows from one entry to three, in this order: the waiting pack, the strange
    // one, the broken one.
    std::vector<persistence::StorageDictionary> nodes = saved.GetStorageDicts(CardPackManager::UnconsumedRewardsKey);
    nodes.push_back(strange);
    nodes.push_back(broken);
    saved.Set(CardPackManager::UnconsumedRewardsKey, nodes, [](const persistence::StorageDictionary& n) { return n; });
  }
  manager.reset();
  logs.Clear();
  // The popups asked for by the first manager are still counted, so the check below compares with
  // this number and not with zero.
  const int shownBefore = PackPopups();

  manager = Make(saved);
  const std::vector<std::shared_ptr<CardPackRewards>> restored = manager->UnconsumedRewards();
  ASSERT_EQ(restored.size(), 2u) << "the unreadable entry is not shown";
  EXPECT_EQ(restored[0]->CardPackType, CardPackType::Challenge);
  EXPECT_EQ(restored[0]->Reward.Currencies(), opened[1]->Reward.Currencies()) << "the contents do not change";
  EXPECT_EQ(static_cast<int32_t>(restored[1]->CardPackType), 9);
  // One popup for each entry that could be read; the broken one asks for none.
  EXPECT_EQ(PackPopups(), shownBefore + 2);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "does not read"));

  persistence::StorageDictionary again = manager->Serialize();
  std::vector<persistence::StorageDictionary> nodes = again.GetStorageDicts(CardPackManager::UnconsumedRewardsKey);
  // The entry that did not read still counts as the third, because dropping it on the next save
  // would lose what it holds for good.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[2].Get<std::string>(CardPackRewards::RewardKey, ""), "not a reward") << "written back as stored";

  // An unlisted pack type can be collected like the others; only the reason given for its
  // currencies falls back to Unknown.
  manager->ConsumeRewards(restored[1]);
  EXPECT_EQ(distributor.PendingRewards().back().CurrenciesEarnedReason(), foundation::CurrenciesEarnedReason::Unknown);
}

TEST_F(CardPackManagerTest, APackOpenedUnderACardPackPopupQueuesBehindItAndOtherwiseClosesWhatIsOpen) {
  auto manager = Make();
  manager->OpenChallengesCardPack();
  // The request is shown on a step, so without this there would be no top popup to look at.
  fx.Step();
  ASSERT_NE(dynamic_cast<const app::CardPackPopupRequest*>(popups.TopPopupRequest().get()), nullptr);
  // Kept to compare by identity: the same pointer on top later means that the first popup was not
  // closed and asked for again.
  const app::PopupManager::RequestPtr first = popups.TopPopupRequest();
  manager->OpenChallengesCardPack();
  fx.Step();
  EXPECT_EQ(popups.TopPopupRequest(), first) << "not closed";
  EXPECT_EQ(PackPopups(), 2);
}

// ---- the store ----

TEST_F(CardPackManagerTest, AStorePackOpensOnlyWhenItsNameMatchesAPack) {
  auto manager = Make();
  const std::string name = manager->GetCardPack(CardPackType::Wild)->Properties().IAPGameProductName();
  int callbacks = 0;
  // A success adds 1 and a failure 100, so one number tells them apart: a final 1 means one
  // success and no failure.
  const auto consumed = [&](bool ok) { callbacks += ok ? 1 : 100; };

  EXPECT_TRUE(manager->ShouldConsumeProduct(PackProduct(name, app::StoreProductCategory::CardPack)));
  // The name still matches a pack, so it is the Shop category alone that turns the product down.
  EXPECT_FALSE(manager->ShouldConsumeProduct(PackProduct(name, app::StoreProductCategory::Shop)));
  EXPECT_FALSE(manager->ConsumeProduct(PackProduct("no_such_pack", app::StoreProductCategory::CardPack), consumed));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "can't be matched to a card pack"));
  // ConsumeProduct checks the category itself and does not rely on the caller having asked
  // ShouldConsumeProduct first.
  EXPECT_FALSE(manager->ConsumeProduct(PackProduct(name, app::StoreProductCategory::Shop), consumed));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "is not handled as expected"));
  // A refused product is answered by the return value only; the callback is not run, not even with
  // false.
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(manager->UnconsumedRewards().empty());

  EXPECT_TRUE(manager->ConsumeProduct(PackProduct(name, app::StoreProductCategory::CardPack), consumed));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(manager->UnconsumedRewards().size(), 1u);
}

// ---- notification and release ----

TEST_F(CardPackManagerTest, TheNotificationWaitsForTheTimerOnItsChannel) {
  auto manager = Make(CollectedAgo(RefreshHours() - 1));
  // Building the manager is enough to register it as a provider.
  EXPECT_EQ(notifications.registered, manager.get());
  std::vector<island::NotificationData> due = manager->GetNotifications();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].Id, 4);
  EXPECT_EQ(due[0].Channel, island::NotificationChannelId::FreeRewards);
  // The pack was collected one hour short of a full period ago, so the notification is due in 3600
  // seconds.
  EXPECT_NEAR(static_cast<double>(due[0].Seconds), 3600, 1);
  EXPECT_EQ(due[0].DescriptionKey, "notification_free_pack");

  notifications.allowed = false;
  EXPECT_TRUE(manager->GetNotifications().empty());
  notifications.allowed = true;
  // Once the wait is over there is no later moment to announce, so the list is empty whether or
  // not a video is ready.
  for (bool ready : {true, false}) {
    video.ready = ready;
    EXPECT_TRUE(Make(CollectedAgo(RefreshHours() + 1))->GetNotifications().empty());
  }
}

TEST_F(CardPackManagerTest, ReleaseStopsTheTimerAndEveryFollowedEvent) {
  // Without a video the finished timer still counts as running, which gives Release something to
  // stop.
  video.ready = false;
  auto manager = Make(CollectedAgo(RefreshHours() + 1));
  ASSERT_TRUE(manager->IsTimerRunning());
  manager->Release();
  EXPECT_FALSE(manager->IsTimerRunning());
  EXPECT_EQ(notifications.registered, nullptr);
  video.ready = true;
  // Before Release this would have made the pack openable, since its period is over and a video is
  // now ready.
  video.AvailabilityChangedEvent.Raise();
  EXPECT_FALSE(manager->HasOpenableFreeCardPack());
  manager.reset();
  // Nothing follows a destroyed manager.
  video.AvailabilityChangedEvent.Raise();
  // The video, the level-up and the routine runner are each used once more after the destruction,
  // so a subscription or routine left behind would run into the dead manager.
  game->FireLevelUpEvent(1, 10);
  fx.Step(3);
}

}  // namespace
}  // namespace fernwake::cards
