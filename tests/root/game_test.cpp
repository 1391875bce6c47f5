/*
 * Runs whole games on a real save: open a root, start a game, act on it, then serialize or restart
 * and look at what was kept. What a test needs in the save beforehand is written between Open and
 * StartGame, because a game reads its state as it starts. Several tests change the game and
 * restart without calling Serialize, so they rely on Restart to save. After a restart the first
 * game is no longer used; values to compare are copied out beforehand. Reads from the save mostly
 * pass a fallback that differs from the expected value, so that an absent key fails the check.
 */
#include "root/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "root/game_fixture.h"
#include "app/telemetry/telemetry.h"
#include "app/version/vrn_game_version.h"
#include "buildings/builder/building_builder.h"
#include "buildings/zoo_entrance_building.h"
#include "economy/boosts/boost_parameters.h"
#include "habitats/breeding/islands_breeding_park.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage.h"

namespace fernwake::root {
using namespace app;
namespace {

using persistence::StorageDictionary;

class GameTest : public testing::GameRootTest {
 protected:
  // Compares the whole recorded text, so both the call's name and its argument must match.
  bool SentUserProperty(const std::string& text) const {
    for (const std::string& call : TelemetryRecorder::Default().Texts("UserProperties"))
      if (call == text) return true;
    return false;
  }
};

// A stored integer is taken as it is. An absent key, or a text under the key, gives 102283, and
// the next save writes that number as an integer in place of the text.
TEST_F(GameTest, TheNewGameBuildNumberDefaultsToTheOldBuildAndIsSetAsUserProperty) {
  struct Case {
    const char* name;
    std::optional<int32_t> stored;
    bool storedAsText;
    int32_t expected;
  };
  const Case cases[] = {
      {"missing", std::nullopt, false, 102283},
      {"stored", 104500, false, 104500},
      {"of another kind", std::nullopt, true, 102283},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewSaveFolder();
    // The recorder is shared by all rows. Without the clearing, the text with 102283 sent in the
    // first row would satisfy the third one too.
    TelemetryRecorder::Default().Clear();
    Open();
    StorageDictionary root = controller->GameRoot();
    if (c.stored) root.Set(Game::NewGameBuildNumberKey, *c.stored);
    if (c.storedAsText) root.Set(Game::NewGameBuildNumberKey, std::string("new"));

    Game& game = StartGame();
    EXPECT_EQ(game.NewGameBuildNumber(), c.expected);
    EXPECT_TRUE(SentUserProperty("UserProperties.SetNewGameBuildNumber(" + std::to_string(c.expected) + ")"));
    game.Serialize();
    // The handle was taken before the game started and still shows what Serialize wrote, so it
    // reads the live tree and not a snapshot.
    EXPECT_EQ(root.Get<int32_t>(Game::NewGameBuildNumberKey, 0), c.expected);
    Close();
  }
}

// The pull is handled while no game listens, so the game has to pick up the stored answer when it
// starts. The value is trimmed and compared without regard to case: "  tRUE \t" counts as true,
// while "yes" and "1" do not.
TEST_F(GameTest, APullFinishedBeforeTheGameExistedShowsTheUpdatePopupOnce) {
  struct Case {
    const char* value;  // none: the key is missing
    bool shown;
  };
  const Case cases[] = {{"True", true},    {"  tRUE \t", true}, {"False", false},
                        {"yes", false},    {"1", false},        {"", false},
                        {nullptr, false}};
  for (const Case& c : cases) {
    // The null row needs its own label, as a std::string must not be built from a null pointer.
    SCOPED_TRACE(c.value ? std::string("'") + c.value + "'" : std::string("missing"));
    NewSaveFolder();
    Open();
    // The row without the key still sends a well-formed answer with another property, so only the
    // key's absence is tested.
    Web().HandlePullResponse(c.value ? std::string("update_available = ") + c.value + "\n" : std::string("userId = 3\n"));

    StartGame();
    const std::vector<std::string> expected =
        c.shown ? std::vector<std::string>{"GenericPopup:update_available"} : std::vector<std::string>{};
    EXPECT_EQ(TakePopups(), expected);
    Close();
  }
}

TEST_F(GameTest, ASecondGameOnTheSameRootAfterSavingRestoresTheSameState) {
  Open();
  StorageDictionary root = controller->GameRoot();
  // Stored before the game starts, so that the game takes this as its first version instead of
  // setting its own.
  root.Set(Game::FirstVersionKey, VRNGameVersion(1, 2, 3).Serialize());
  Web().HandlePullResponse("userId = 41\n");
  Game& first = StartGame();
  first.GameState().EarnCurrencies(Currencies{{"Cash", 500}, {"Gold", 7}}, foundation::CurrenciesEarnedReason::UnitTest);
  first.AboutYouData().SetPlayerName(std::string("Robin"));
  // The special reward distributor hands a queued reward out at once.
  const int64_t gold = first.GameState().Balance().GetValue("Gold");
  first.RewardDistributor().AddPendingReward(Reward(Currencies{{"Gold", 3}}), foundation::WarehouseSource::Gift,
                                             foundation::CurrenciesEarnedReason::ServerGift,
                                             foundation::BuildingObtainSource::Unknown);
  // Nothing may stay pending here: a reward both paid out and saved as pending would be paid again
  // by the second game.
  EXPECT_TRUE(first.RewardDistributor().PendingRewards().empty());
  EXPECT_EQ(first.GameState().Balance().GetValue("Gold"), gold + 3);
  first.GameEventSequenceManager().LogEvent("test_step");
  // Lets game time move on, so the comparison after the restart is not one of two fresh clocks.
  fx.Run(2.0);
  // These are copies, because the first game's objects cannot be asked once Restart has replaced
  // it.
  const double gameTime = first.Timing().GameTime();
  const Currencies balance = first.GameState().Balance();
  const size_t steps = first.GameEventSequenceManager().ActiveSequence()->Steps().size();
  EXPECT_TRUE(first.StartingCurrenciesManager().HasCollectedAllCurrencies());

  Restart();
  Game& second = StartGame();
  EXPECT_EQ(second.FirstVersion(), VRNGameVersion(1, 2, 3));
  // No build number was stored before the first game, so both games have the default.
  EXPECT_EQ(second.NewGameBuildNumber(), Game::DefaultNewGameBuildNumber);
  EXPECT_EQ(second.GameState().Balance(), balance);
  EXPECT_EQ(second.AboutYouData().PlayerName(), "Robin");
  EXPECT_TRUE(second.RewardDistributor().PendingRewards().empty());
  EXPECT_DOUBLE_EQ(second.Timing().GameTime(), gameTime);
  ASSERT_TRUE(second.GameEventSequenceManager().ActiveSequence());
  EXPECT_EQ(second.GameEventSequenceManager().ActiveSequence()->Steps().size(), steps);
  EXPECT_TRUE(second.StartingCurrenciesManager().HasCollectedAllCurrencies());
  EXPECT_EQ(Web().UserId(), 41);
  EXPECT_TRUE(TakePopups().empty());  // the starting currencies were paid once, in the first game
}

// The A/B test gives a new game 2 cranes. The store loads its shipped products once, but the smallest
// balance sells no crane.
TEST_F(GameTest, ANewGameSavesItsCranesHelicopterAndExpansionPricesAndKeepsThem) {
  // The key is taken out of the balance text before it is added again, so the new line is the only
  // one that sets it.
  UseBalance(fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "startingCranesAbTest.abValues") +
             "startingCranesAbTest.abValues = [2]\n");
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  const std::vector<std::string> logged = fx.logs.Texts(host::LogLevel::Log);
  // Counts the matching lines instead of searching for one, so a second load of the products would
  // fail too.
  EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                          [](const std::string& t) {
                            return t.find("[IAPStore]: Loaded 32 products (version 1) from the resource text") != t.npos;
                          }),
            1);
  // The smallest balance's one day group is empty: a day without daily quests, and no error for it.
  EXPECT_TRUE(first.QuestsManager().DailyQuestsManager().Quests().empty());
  EXPECT_EQ(first.QuestsManager().DailyQuestsManager().DailyQuestGroupIndex(), 0);
  EXPECT_FALSE(fx.logs.Contains(host::LogLevel::Error, "questGroup"));
  EXPECT_EQ(first.CraneManager().TotalWorkerCount(), 2);
  // No product to buy a crane with is a valid state, reported as an empty optional.
  EXPECT_FALSE(first.CraneManager().GetCraneStoreProduct().has_value());
  ASSERT_NE(first.ExpansionCostManager().GetExpansionProperties(), nullptr);
  first.Serialize();
  StorageDictionary cranes = root.GetStorageDict(Game::CraneManagerStorageKey);
  // The fallbacks are chosen to fail: an absent WorkerCount would read 0 instead of 2, and an
  // absent CranesPurchased -1 instead of 0.
  EXPECT_EQ(cranes.Get<int32_t>("WorkerCount", 0), 2);
  EXPECT_EQ(cranes.Get<int32_t>("CranesPurchased", -1), 0);
  StorageDictionary expansions = root.GetStorageDict(Game::ExpansionCostManagerStorageKey);
  EXPECT_EQ(expansions.Get<int32_t>("CurrentPosition", -1), 0);
  EXPECT_EQ(expansions.Get<int32_t>("GoldCostCounter", -1), 0);
  EXPECT_EQ(root.GetStorageDict(Game::HelicopterManagerStorageKey).Get<int32_t>("WorkerCount", 0), 1);

  // These changes come after the Serialize above, so the second game sees them only through the
  // save that Restart makes.
  first.CraneManager().AddWorkers(1);
  // Takes one of the now 3 cranes for an hour. The second game therefore counts 2 + 1 = 3 in total
  // and 3 - 1 = 2 available.
  first.CraneManager().StartTracking("house", first.Timing().VIPGameTime() + 3600, 1);
  first.ExpansionCostManager().OnExpansionPurchased();
  // The save above showed one helicopter worker. This delivery occupies it for an hour, which
  // leaves 0 available after the restart.
  first.HelicopterManager().TrackDelivery("slot-1", first.Timing().GameTime() + 3600);
  Restart();
  Game& second = StartGame();
  EXPECT_EQ(second.HelicopterManager().AvailableWorkerCount(), 0);
  EXPECT_EQ(second.CraneManager().TotalWorkerCount(), 3);
  EXPECT_EQ(second.CraneManager().AvailableWorkerCount(), 2);
  EXPECT_EQ(second.ExpansionCostManager().CurrentPosition(), 1);
}

// The islands, the warehouse, the shop's bookkeeping, the daily bonus, server gifts,
// pre-registration, boosts and the live events' two owners save under their keys. A second game on the same root finds the island, a stored building and a
// running boost again.
TEST_F(GameTest, TheParkRowsSaveUnderTheirKeysAndASecondGameRestoresThem) {
  // The bench record is added to the smallest balance, so that there is a building to give away as
  // a reward.
  UseBalance(fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench"));
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  ASSERT_NE(first.IslandsManager().CurrentIsland(), nullptr);
  EXPECT_EQ(first.IslandsManager().CurrentIsland()->IslandId(), foundation::IslandId::Island01);
  const TARNBuildingProperties* bench = first.Properties().BuildingPropertiesList().GetBuildingProperties("bench");
  ASSERT_NE(bench, nullptr);
  first.RewardDistributor().AddPendingReward(Reward(bench), foundation::WarehouseSource::Gift,
                                             foundation::CurrenciesEarnedReason::ServerGift,
                                             foundation::BuildingObtainSource::Unknown);
  EXPECT_EQ(first.BuildingWarehouseManager().GetBuildingCount("bench"), 1) << "handed out into the warehouse";
  // A building in the warehouse counts towards the total, although none was placed on the island.
  EXPECT_EQ(first.BuildingsManager().GetTotalBuildingCount(*bench), 1);
  ASSERT_TRUE(first.BoostsManager().TryStartBoost(economy::CollectProfitBoostParameters(30)));
  first.Serialize();
  // The keys are written out here and not taken from the game's constants, so a renamed key fails
  // the test instead of being followed by it. Saves already written hold the old names.
  for (const char* key : {"IslandsManager", "Island01", "BuildingsManager", "BuildingWarehouseManager",
                          "DailyBonusManager", "ServerGifts", "PreRegistrationRewardStorageKey", "BoostsManager",
                          "EventRoster", "EventDirector", "DeviceAnalytics", "LocalNotificationManager",
                          "DailyFirstAppOpenTracker", "ComeBackNotificationStorage",
                          "LocalNotificationPermissionRequester"}) {
    EXPECT_TRUE(root.Contains(key)) << key;
  }
  // The device check never runs here: its flag stays as a new game has it.
  EXPECT_FALSE(root.GetStorageDict("DeviceAnalytics").Get<bool>("HasFiredDeviceCheck", true));
  // Nothing is scheduled: both lists are there and empty.
  for (auto [owner, list] : {std::pair{"EventRoster", "EventOrganizers"}, std::pair{"EventDirector", "Events"}}) {
    StorageDictionary node = root.GetStorageDict(owner);
    // Looks into the raw dictionary to tell a list that is there and empty from one that was not
    // written at all.
    auto found = node.InternalDictionary()->find(list);
    ASSERT_NE(found, node.InternalDictionary()->end()) << owner;
    ASSERT_NE(found->second.AsList(), nullptr) << owner;
    EXPECT_EQ(found->second.AsList()->items.size(), 0u) << owner;
  }
  // A new game's island saves its walker manager with no content pack unlocked.
  StorageDictionary island = root.GetStorageDict("Island01");
  ASSERT_TRUE(island.Contains("WalkerManager"));
  // The fallback of -1 keeps a stored 0 apart from an absent key.
  EXPECT_EQ(island.GetStorageDict("WalkerManager").Get<int32_t>("unlockedWalkers", -1), 0);

  Restart();
  Game& second = StartGame();
  ASSERT_NE(second.IslandsManager().CurrentIsland(), nullptr);
  EXPECT_EQ(second.IslandsManager().CurrentIsland()->IslandId(), foundation::IslandId::Island01);
  EXPECT_EQ(second.BuildingWarehouseManager().GetBuildingCount("bench"), 1);
  // No time is advanced between the start of the boost and this check, so it must still be
  // running.
  EXPECT_EQ(second.BoostsManager().ActiveBoosts().size(), 1u);
  EXPECT_TRUE(second.RewardDistributor().PendingRewards().empty());
}

// The three video budgets save under their nodes; the unlock start a new game fixed is kept by the
// next one. Without the ads consent the ads SDK's manager loads no ad, so no budget is ready.
TEST_F(GameTest, TheVideoBudgetsSaveTheirUnlockStartAndAreNeverReadyWithoutConsent) {
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  EXPECT_EQ(first.AdProviderPool().GroupCount(), 1u);
  EXPECT_FALSE(first.VideoAds1Manager().IsReady());
  EXPECT_FALSE(first.VideoAds3Manager().IsReady());
  // Permission and readiness are separate: this budget would allow an ad, but none is loaded, so
  // IsReady stays false.
  EXPECT_TRUE(first.VideoAds3Manager().CanShowAd());
  first.Serialize();
  std::vector<int64_t> starts;
  for (const char* key : {"VideoAds1Manager", "VideoAds2Manager", "VideoAds3Manager"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(root.Contains(key));
    StorageDictionary node = root.GetStorageDict(key);
    // Collected in the order of the keys above: starts[0] belongs to the first manager and
    // starts[2] to the third.
    starts.push_back(node.Get<int64_t>("UnlockStartTime", 0));
    EXPECT_TRUE(node.GetDateTimeList("WatchedVideoTimestamps").empty());
  }
  // Moves the clock by an hour, so a start time fixed anew by the second game would differ from
  // the stored one.
  clock.Advance(3600);
  Restart();
  Game& second = StartGame();
  second.Serialize();
  // The root is fetched again after the restart instead of being read through the handle from
  // before it.
  StorageDictionary again = controller->GameRoot();
  EXPECT_EQ(again.GetStorageDict("VideoAds1Manager").Get<int64_t>("UnlockStartTime", 0), starts[0]);
  EXPECT_EQ(again.GetStorageDict("VideoAds3Manager").Get<int64_t>("UnlockStartTime", 0), starts[2]);
}

// A save from a build that knew a kind this one does not: its organizer and its running event are
// kept exactly as stored through a whole session and the next save.
TEST_F(GameTest, LiveEventsOfAKindThisBuildLacksSurviveASessionUnchanged) {
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  StorageDictionary organizer;
  organizer.Set("EventType", 8);
  organizer.Set("State", 2);
  organizer.Set("Participated", true);
  StorageDictionary event;
  event.Set("EventType", 8);
  event.Set("State", 1);
  // The type is spelled out because the save keeps the kind of a number, and the comparison below
  // covers the stored form.
  event.Set("Points", int64_t{1200});
  // Wraps one entry in a list of a single item, the form in which both owners keep their entries.
  auto listOf = [](const StorageDictionary& entry) {
    auto list = std::make_shared<persistence::SaveList>();
    list->items.push_back(persistence::SaveValue(entry.InternalDictionary()));
    return persistence::SaveValue(list);
  };
  StorageDictionary rosterNode;
  rosterNode.InternalDictionary()->insert_or_assign(std::string("EventOrganizers"), listOf(organizer));
  StorageDictionary directorNode;
  directorNode.InternalDictionary()->insert_or_assign(std::string("Events"), listOf(event));
  root.Set("EventRoster", rosterNode);
  root.Set("EventDirector", directorNode);
  // The text is taken before the game starts and read back through the same path as after the
  // save, so that any change to a key, a value or its form shows up as a difference.
  const std::string storedRoster = persistence::Storage::DictToString(*root.GetStorageDict("EventRoster").InternalDictionary());
  const std::string storedDirector =
      persistence::Storage::DictToString(*root.GetStorageDict("EventDirector").InternalDictionary());
  Game& game = StartGame();
  // The unknown entries do not become live objects, so both counts are 0 while the data itself is
  // carried along for the next save.
  EXPECT_EQ(game.EventRoster().Count(), 0u);
  EXPECT_EQ(game.EventDirector().Count(), 0u);
  fx.Step(30);
  game.Serialize();
  EXPECT_EQ(persistence::Storage::DictToString(*root.GetStorageDict("EventRoster").InternalDictionary()), storedRoster);
  EXPECT_EQ(persistence::Storage::DictToString(*root.GetStorageDict("EventDirector").InternalDictionary()), storedDirector);
}

// A pot one collection short of full: collecting an ongoing quest opens one Challenge pack, queued
// for its popup and written with the game's save, so that it waits for the player across a restart.
TEST_F(GameTest, TheCollectionThatFillsTheOngoingQuestPotOpensAChallengePackKeptAcrossARestart) {
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  StorageDictionary ongoing;
  // The pot is full at 100 and the quest below gives 5, so 95 puts it exactly one collection
  // short.
  ongoing.Set("CollectedPoints", 95);
  StorageDictionary questsNode;
  questsNode.Set("OngoingQuestsManager", ongoing);
  root.Set("QuestsManager", questsNode);
  Game& first = StartGame();
  quests::OngoingQuestsManager& manager = first.QuestsManager().OngoingQuestsManager();
  ASSERT_EQ(manager.CollectedPoints(), 95);
  EXPECT_EQ(first.QuestsManager().DailyQuestsManager().Quests().size(), 3u) << "the first day's draw";
  // Borrowed from the manager, which owns the quests; valid only while the first game lives.
  quests::Quest* feed = nullptr;
  for (const auto& quest : manager.Quests())
    if (quest->Identifier() == "ongoingFeedAnimals") feed = quest.get();
  ASSERT_NE(feed, nullptr);
  // Three feedings bring the quest to Achieved. The pot gets its points only on Collect, so no
  // pack may exist yet at this stage.
  for (int i = 0; i < 3; ++i) first.GameStats().Buildings().AnimalsFed();
  ASSERT_EQ(feed->State(), quests::QuestState::Achieved);
  EXPECT_TRUE(first.CardPackManager().UnconsumedRewards().empty());
  // Discards the popups queued so far, so the check after Collect sees just the one it caused.
  TakePopups();

  feed->Collect();
  EXPECT_EQ(manager.CollectedPoints(), 0) << "95 + 5 points, less the 100 of the pack";
  const auto opened = first.CardPackManager().UnconsumedRewards();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]->CardPackType, foundation::CardPackType::Challenge);
  EXPECT_EQ(TakePopups(), (std::vector<std::string>{"CardPackPopup"}));
  first.Serialize();
  EXPECT_TRUE(root.GetStorageDict("CardPackManager").Contains("UnconsumedRewards"));
  // The emptied pot must be saved along with the pack. If 95 were still stored, the next game
  // could earn a second pack for the same points.
  EXPECT_EQ(root.GetStorageDict("QuestsManager").GetStorageDict("OngoingQuestsManager").Get<int32_t>("CollectedPoints", -1), 0);

  Restart();
  Game& second = StartGame();
  const auto kept = second.CardPackManager().UnconsumedRewards();
  ASSERT_EQ(kept.size(), 1u) << "one pack, not one more for the same collection";
  EXPECT_EQ(kept[0]->CardPackType, foundation::CardPackType::Challenge);
  EXPECT_EQ(second.QuestsManager().OngoingQuestsManager().CollectedPoints(), 0);
}

// The cards are saved with the game: a card looked at stays seen after a restart, one earned and
// not looked at stays new.
TEST_F(GameTest, TheCardsSaveWhichCardsWereSeenAndASecondGameCountsTheRestAsNew) {
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  const auto& cards = first.CardsManager().Cards();
  ASSERT_GE(cards.size(), 2u);
  EXPECT_EQ(cards.size(), first.Properties().AllCardProperties().size());
  // Copies of the identifiers, as they are needed again after the first game and its cards are
  // gone.
  const std::string seen = cards[0]->Identifier(), unseen = cards[1]->Identifier();
  const int32_t before = first.CardsManager().NewCards();
  // A card is earned like a currency, with the card's identifier as the currency's key.
  for (const std::string& key : {seen, unseen})
    first.GameState().EarnCurrencies(app::Currency(key, 1), foundation::CurrenciesEarnedReason::Unknown);
  first.CardsManager().FindCard(seen)->SetViewed();
  // Two cards earned and one looked at: before + 2 - 1 = before + 1.
  EXPECT_EQ(first.CardsManager().NewCards(), before + 1);
  first.Serialize();
  EXPECT_TRUE(root.GetStorageDict("CardsManager").GetStorageDict("Cards").Contains(seen));

  Restart();
  Game& second = StartGame();
  EXPECT_TRUE(second.CardsManager().FindCard(seen)->HasBeenViewed());
  EXPECT_TRUE(second.CardsManager().FindCard(unseen)->IsNew());
  EXPECT_EQ(second.CardsManager().NewCards(), before + 1);
}

// A new game's island has no breeding center, so the breeding manager keeps no slot; once one stands
// on the island, the manager makes the first slot and the save holds it, and a second game reads it.
TEST_F(GameTest, ABreedingCenterOnTheIslandGivesTheSaveItsFirstBreedingSlot) {
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  first.Serialize();
  // With no slot the key is left out altogether, not written as an empty list.
  EXPECT_FALSE(root.GetStorageDict(Game::BreedingManagerStorageKey).Contains("UnlockedBreedingSlots"));
  EXPECT_EQ(first.BreedingManager().UnlockedBreedingSlots(), 0);

  island::Island* island = first.IslandsManager().CurrentIsland();
  ASSERT_NE(island, nullptr);
  const TARNBuildingProperties* center = first.Properties().BuildingPropertiesList().GetBuildingProperties("breedingCenter");
  ASSERT_NE(center, nullptr);
  // The island hands out its builder through a base type, and the search for a free place needs
  // the concrete one. The cast gives null if the island uses another builder.
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(island->BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  // Asks for a free place that fits the center's size and surface, so the test does not depend on
  // a fixed spot in the shipped island.
  const foundation::GridIndex at = builder->FindOpenIndex({-1, 0}, center->Size(), center->SurfaceType());
  island::IslandBuilding* placed = nullptr;
  island->BuyBuilding(*center, at, false, Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                      [&placed](island::IslandBuilding* building) { placed = building; });
  // The callback has to run within BuyBuilding itself, because no frame is stepped between the
  // purchase and this check.
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(first.BreedingManager().UnlockedBreedingSlots(), 1);
  first.Serialize();
  EXPECT_EQ(root.GetStorageDict(Game::BreedingManagerStorageKey).GetStorageDicts("UnlockedBreedingSlots").size(),
            1u);

  Restart();
  Game& second = StartGame();
  EXPECT_EQ(second.BreedingManager().UnlockedBreedingSlots(), 1);
}

// Breeding's view of the park in the running game: a new game's habitat is found on the island and,
// once stored in the warehouse, there too, and the park tells breeding when the island changes.
TEST_F(GameTest, TheBreedingParkFindsAHabitatOnTheIslandAndInTheWarehouse) {
  UseBalance(ShippedBalanceText());
  Open();
  Game& game = StartGame();
  // A park of the test's own, built over the running game's managers, so it must not outlive the
  // game.
  habitats::IslandsBreedingPark park(game.IslandsManager(), game.BuildingWarehouseManager());
  int changes = 0;
  // Declared after the park, so it is destroyed first and detaches while the event still exists.
  host::EventSubscription<> counting(park.BuildingsChangedEvent(), [&changes] { ++changes; });
  const std::vector<habitats::IBreedingHabitat*> onIsland = park.CurrentIslandHabitats();
  ASSERT_EQ(onIsland.size(), 1u) << "a new game's island holds one habitat";
  // The identifier is copied because it is the one thing that links the habitat on the island to
  // the stored one.
  const std::string id = onIsland.front()->UniqueIdentifier();
  EXPECT_EQ(park.FindHabitat(id), onIsland.front());
  EXPECT_EQ(park.FindBreedingCenter(), nullptr);
  EXPECT_EQ(park.FindHabitat("no-such-habitat"), nullptr);

  // Stays valid through the move: the same object passes from the island to the warehouse and is
  // read again at the end.
  auto* habitat = game.IslandsManager().CurrentIsland()->FindBuildingsOfType<habitats::HabitatBuilding>().front();
  // Taken off the island and stored as a move to the warehouse does (the starting habitat itself
  // may not be moved by the player).
  std::unique_ptr<island::GridTile> taken = game.IslandsManager().CurrentIsland()->TakeGridTile(*habitat);
  ASSERT_NE(taken, nullptr);
  // Ownership goes from one unique_ptr to the other without a copy. The static cast holds because
  // the tile taken is the habitat found above, which is a TARNBuilding.
  game.BuildingWarehouseManager().AddBuilding(
      std::unique_ptr<buildings::TARNBuilding>(static_cast<buildings::TARNBuilding*>(taken.release())));
  // The whole move counts as one change of the island; putting the building into the warehouse
  // raises no second one.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(park.CurrentIslandHabitats().empty());
  habitats::IBreedingHabitat* stored = park.FindHabitat(id);
  ASSERT_NE(stored, nullptr) << "a habitat in the warehouse is still found by its identifier";
  EXPECT_FALSE(stored->Lifetime().expired());
  EXPECT_EQ(stored->AnimalType(), habitat->AnimalType());
}

// Returns the first style of this type, or null if there is none. The manager keeps ownership, so
// the pointer must not be used after its game has ended.
buildings::ZooEntranceStyle* StyleOfType(const buildings::ZooEntranceStylesManager& styles,
                                         foundation::ZooEntranceStyleType type) {
  for (const auto& style : styles.ZooEntranceStyles())
    if (style->Style() == type) return style.get();
  return nullptr;
}

TEST_F(GameTest, AGameFromTheShippedFileSavesItsEntranceStyleAndJungleStaysAfterARestart) {
  using foundation::ZooEntranceStyleType;
  UseBalance(ShippedBalanceText());
  Open();
  StorageDictionary root = controller->GameRoot();
  Game& first = StartGame();
  buildings::ZooEntranceStylesManager& styles = first.ZooEntranceStylesManager();
  ASSERT_NE(styles.ActiveStyle(), nullptr);
  EXPECT_EQ(styles.ActiveStyle()->Style(), ZooEntranceStyleType::Default);
  buildings::ZooEntranceStyle* jungle = StyleOfType(styles, ZooEntranceStyleType::Jungle);
  ASSERT_NE(jungle, nullptr);
  styles.ApplyZooEntranceStyle(jungle);
  first.Serialize();
  ASSERT_TRUE(root.Contains("ZooEntranceStylesManager"));
  StorageDictionary saved = root.GetStorageDict("ZooEntranceStylesManager").GetStorageDict("ZooEntranceStyles");
  // Both fallbacks are the opposite of what is expected, so a style absent from the save fails.
  // Checking both also shows that applying one style switches the other off.
  EXPECT_TRUE(saved.GetStorageDict("entrance_style_jungle").Get<bool>("IsActive", false));
  EXPECT_FALSE(saved.GetStorageDict("entrance_style_default").Get<bool>("IsActive", true));

  Restart();
  Game& second = StartGame();
  ASSERT_NE(second.ZooEntranceStylesManager().ActiveStyle(), nullptr);
  EXPECT_EQ(second.ZooEntranceStylesManager().ActiveStyle()->Style(), ZooEntranceStyleType::Jungle);
  // The restarted park's entrance is told the look when its island view loads.
  buildings::ZooEntranceBuilding* entrance = nullptr;
  ASSERT_NE(second.IslandsManager().CurrentIsland(), nullptr);
  ASSERT_TRUE(second.IslandsManager().CurrentIsland()->GetBuildingOfType(entrance));
  std::vector<ZooEntranceStyleType> shown;
  entrance->ZooEntranceStyleChangedEvent.Subscribe([&shown](ZooEntranceStyleType s) { shown.push_back(s); });
  // Called by hand to stand for the loading of the view. The subscription comes first, as the look
  // is announced through the event, and exactly one announcement is expected.
  second.ZooEntranceStylesManager().OnIslandViewLoaded();
  EXPECT_EQ(shown, (std::vector<ZooEntranceStyleType>{ZooEntranceStyleType::Jungle}));
}

TEST_F(GameTest, AReleasedGameLeavesNoHandlerAndNoRoutineBehind) {
  Open();
  // The counts are taken after Open and before the game starts, since the root may have handlers
  // of its own. Release has to return to these numbers, not to 0.
  const size_t pullHandlers = Web().PullRequestCompletedEvent.Count();
  const size_t saveFailedHandlers = controller->SaveFailedEvent.Count();
  Game& game = StartGame();
  // Shows first that the game does add handlers; otherwise the equal counts after Release would
  // prove nothing.
  EXPECT_GT(Web().PullRequestCompletedEvent.Count(), pullHandlers);
  EXPECT_GT(controller->SaveFailedEvent.Count(), saveFailedHandlers);

  game.Release();
  EXPECT_EQ(Web().PullRequestCompletedEvent.Count(), pullHandlers);
  EXPECT_EQ(controller->SaveFailedEvent.Count(), saveFailedHandlers);
  // The game object is still there after Release and can be read. Only its handlers and routines
  // are gone, so half a minute more must not change the count.
  const int32_t seconds = game.GameState().SecondsPlayedInThisSession();
  fx.Run(30.0);
  EXPECT_EQ(game.GameState().SecondsPlayedInThisSession(), seconds);  // the play-time routine stopped
  // The same answer shows the update popup while a game listens, so an empty queue means that the
  // released one no longer reacts.
  Web().HandlePullResponse("update_available = True\n");
  EXPECT_TRUE(TakePopups().empty());
}

// This build has no form address: the game's feedback sender sends nothing and answers through the
// game's popup queue.
TEST_F(GameTest, FeedbackWithoutAFormAddressLeavesNothingAndShowsTheErrorInTheGamesQueue) {
  Open();
  Game& game = StartGame();
  // Empties the queue of anything shown at the start, so that only the answer to the feedback
  // remains.
  TakePopups();
  // Compared with the count after the submission, because starting the game may already have sent
  // requests.
  const size_t sent = fx.http->Requests().size();
  game.FeedbackSubmitter().SubmitFeedback("Lovely park", &device->User());
  fx.Step(5);
  EXPECT_EQ(fx.http->Requests().size(), sent);
  EXPECT_EQ(TakePopups(), (std::vector<std::string>{"GenericPopup:feedback_error"}));
}

TEST_F(GameTest, StartingCurrenciesWaitingForTheirVideoAskForTheirPopup) {
  UseBalance(fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(),
                                            "startingCurrencies.doubleWithVideoActiveInCountries") +
             "startingCurrencies.doubleWithVideoActiveInCountries = [US]\n");
  // Set before Open and equal to the one country in the list above, which makes the doubling by
  // video active. The currencies then wait for the player's choice instead of being collected at
  // the start.
  bindings.countryCode = "US";
  Open();
  StartGame();
  EXPECT_FALSE(game->StartingCurrenciesManager().HasCollectedAllCurrencies());
  EXPECT_EQ(TakePopups(), std::vector<std::string>{"StartingCurrenciesPopup"});
}

}  // namespace
}  // namespace fernwake::root
