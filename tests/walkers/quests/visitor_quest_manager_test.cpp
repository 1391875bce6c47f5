#include "walkers/quests/visitor_quest_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/time/trusted_clock.h"
#include "walkers/quests/quests_park.h"

namespace fernwake::walkers {
namespace {

// The balance: a quest tried every 60 s, 30 s to answer, any decoration as the target, two tables.
std::string QuestBalance(int unlockLevel, int maxPerDay, const std::string& secondTable = "[Cash,200]") {
  const std::string k = "visitorQuestManager.";
  return k + "unlockLevel = " + std::to_string(unlockLevel) + "\n" + k + "maxQuestsPerDay = " +
         std::to_string(maxPerDay) + "\n" + k + "minDelayTime = 60\n" + k + "maxDelayTime = 60\n" + k +
         "questTimeSeconds = 30\n" + k + "targetableBuildingType = Decoration\n" + k +
         "first.type = visitorQuestReward\n" + k + "first.randomRewards = [Cash,100]\n" + k +
         "second.type = visitorQuestReward\n" + k + "second.randomRewards = " + secondTable + "\n";
}

class VisitorQuestManagerTest : public testing::QuestsParkTest {
 protected:
  void SetUp() override {
    QuestsParkTest::SetUp();
    // Only the question balloon: the island's own balloon tries give nothing.
    UseBalloonKinds("walkerBalloons.maxBalloons = 3\nwalkerBalloons.minSpawnDelay = 30\n"
                    "walkerBalloons.maxSpawnDelay = 90\n" +
                    testing::BalloonRecord("visitorQuestBalloon", "VisitorQuest", 60, 0, 0) +
                    testing::BalloonGroup("VisitorQuest", 1));
    LayCells(10);
    UseQuests(QuestBalance(1, 2));
  }
  void DropQuests() override { quests.reset(); }
  void UseQuests(const std::string& text) {
    quests.reset();
    questTree = app::PropertiesFileParser::ParsePropertyFileFormat(text);
    const app::IPropertyDictionary* node = nullptr;
    ASSERT_TRUE(questTree->TryGetPropertyDictionary("visitorQuestManager", node));
    questRecords = std::make_unique<app::VisitorQuestManagerProperties>(*node);
  }
  VisitorQuestManager& Make(persistence::StorageDictionary node = {}) {
    quests.reset();
    if (!balloonSpawner) MakeBalloonSpawner();
    quests = std::make_unique<VisitorQuestManager>(std::move(node), *park, *world->gameState, *world->stats,
                                                   *questRecords, *spawners, runner, popups, *balloonSpawner,
                                                   &notifications);
    quests->ActiveVisitorQuestChangedEvent.Subscribe([this] { ++changes; });
    return *quests;
  }
  // A decoration in normal operation: a possible target.
  buildings::TARNBuilding& Target(foundation::GridIndex at = {5, 5}) {
    std::unique_ptr<island::IslandBuilding> made =
        factory->DeserializeBuilding({}, Record("quickPlot"), at, foundation::BuildingObtainSource::ShopPurchase);
    auto& building = dynamic_cast<buildings::TARNBuilding&>(*made);
    EXPECT_TRUE(park->PlaceBuilding(made, at, false));
    building.StartConstructing(true);
    building.FinishConstruction();
    return building;
  }
  int64_t Cash() const { return world->gameState->Balance().GetValue("Cash"); }
  int32_t Guided() { return world->stats->Buildings().GetCounter("NumberOfVisitorsGuided").Value(); }

  std::unique_ptr<app::PropertyDictionary> questTree;
  std::unique_ptr<app::VisitorQuestManagerProperties> questRecords;
  std::unique_ptr<VisitorQuestManager> quests;
  int changes = 0;
};

TEST_F(VisitorQuestManagerTest, AQuestStartsOnlyUnlockedBelowTheDayLimitWithAGiverATargetAndNoneActive) {
  // Locked: no wait runs.
  UseQuests(QuestBalance(2, 2));
  EXPECT_FALSE(Make().IsWaiting());
  EXPECT_FALSE(quests->CanStartQuest());
  UseQuests(QuestBalance(1, 2));
  VisitorQuestManager& m = Make();
  EXPECT_TRUE(m.IsWaiting());
  ASSERT_TRUE(m.NextQuestTryStartTime());
  EXPECT_EQ(*m.NextQuestTryStartTime(), foundation::TrustedClock::UtcNow().AddSeconds(60));
  // Neither a giver nor a target yet.
  EXPECT_FALSE(m.CanFindQuestGiver());
  EXPECT_FALSE(m.CanFindQuestTarget());
  // A keeper cannot ask; a visitor can.
  ASSERT_TRUE(Keepers().TrySpawnWalker(Kind("keeper")));
  EXPECT_FALSE(m.CanFindQuestGiver());
  AddVisitors(1);
  EXPECT_TRUE(m.CanFindQuestGiver());
  // A decoration under construction is no target yet; built, it is.
  std::unique_ptr<island::IslandBuilding> waiting = factory->DeserializeBuilding(
      {}, Record("plot"), {6, 2}, foundation::BuildingObtainSource::ShopPurchase);
  ASSERT_TRUE(park->PlaceBuilding(waiting, {6, 2}, false));
  EXPECT_FALSE(m.CanFindQuestTarget());
  Target();
  EXPECT_TRUE(m.CanStartQuest());
  // The wait ends: a quest is offered, and none more while it is active.
  const int before = changes;
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  EXPECT_GT(changes, before);
  EXPECT_EQ(m.QuestsToday(), 1);
  EXPECT_FALSE(m.CanStartQuest());
  EXPECT_NE(m.ActiveQuest()->QuestWalker().GetWalkerBalloon(), nullptr);
  EXPECT_EQ(m.ActiveQuest()->TargetBaseKey(), "quickPlot");
  EXPECT_EQ(balloonSpawner->ActiveBalloons().size(), 1u);
}

TEST_F(VisitorQuestManagerTest, TwoUntappedBalloonsUseUpTheDayUntilTheUtcDateChanges) {
  AddVisitors(3);
  Target();
  VisitorQuestManager& m = Make();
  for (int quest = 1; quest <= 2; ++quest) {
    SCOPED_TRACE(quest);
    Pass(60.0);
    ASSERT_NE(m.ActiveQuest(), nullptr);
    EXPECT_EQ(m.QuestsToday(), quest);
    // Untapped, without a view: the balloon gives up after its 60 s and 3 s more, and the quest
    // ends with it; the next wait starts.
    Pass(60.0);
    EXPECT_NE(m.ActiveQuest(), nullptr);
    Pass(3.5);
    EXPECT_EQ(m.ActiveQuest(), nullptr);
    EXPECT_TRUE(m.IsWaiting());
    EXPECT_TRUE(balloonSpawner->ActiveBalloons().empty());
  }
  EXPECT_TRUE(m.HasReachedQuestLimit());
  Pass(60.0);
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  EXPECT_TRUE(m.IsWaiting());
  // The fixture's clock stands at 2026-01-01 00:04: the next UTC day brings new quests.
  Advance(24 * 3600.0);
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  EXPECT_EQ(m.QuestsToday(), 1);
  EXPECT_EQ(Cash(), 0);
}

TEST_F(VisitorQuestManagerTest, ARightAnswerPaysOnceAndTheBalloonsEndFindsTheQuestOver) {
  AddVisitors(2);
  buildings::TARNBuilding& target = Target();
  buildings::TARNBuilding& sameKind = Target({5, 3});
  VisitorQuestManager& m = Make();
  Pass(60.0);
  VisitorQuest* quest = m.ActiveQuest();
  ASSERT_NE(quest, nullptr);
  ASSERT_NE(quest->Balloon(), nullptr);
  int ended = 0;
  quest->QuestEndedEvent.Subscribe([&ended](bool) { ++ended; });
  const int64_t cash = Cash();
  // The tap starts the timer (and asks for the popup); any quick plot answers right.
  quest->Balloon()->StartQuest();
  EXPECT_TRUE(quest->IsActive());
  EXPECT_NEAR(quest->TimeLeftProgress(), 1.0f, 1e-6f);
  Pass(15.0);
  EXPECT_NEAR(quest->TimeLeftProgress(), 0.5f, 0.01f);
  // Not the picked one, but of its kind.
  quest->SelectBuilding(quest->Building() == &target ? sameKind : target);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Cash(), cash + 100);
  EXPECT_EQ(Guided(), 1);
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  // The visitor heads for a building of that kind.
  EXPECT_TRUE(quest->QuestWalker().HasOverrideBehaviour());
  // The balloon shows the result for 3 s, then ends: no second end, no second pay.
  Pass(3.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Cash(), cash + 100);
  EXPECT_TRUE(balloonSpawner->ActiveBalloons().empty());
  // A wrong kind fails at once; the timer running out fails too.
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  m.ActiveQuest()->Balloon()->StartQuest();
  m.ActiveQuest()->SelectBuilding(*park->GetRoad(Cell(0)));
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  EXPECT_EQ(Cash(), cash + 100);
}

TEST_F(VisitorQuestManagerTest, TheTimerTheTargetLeavingAndTheWalkerLeavingEndTheQuestWithoutPay) {
  UseQuests(QuestBalance(1, 5));
  AddVisitors(2);
  buildings::TARNBuilding& target = Target();
  VisitorQuestManager& m = Make();
  // The timer runs out.
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  m.ActiveQuest()->Balloon()->StartQuest();
  Pass(31.0);
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  // The visitor leaves the island: its balloon ends, and the quest with it.
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  m.ActiveQuest()->QuestWalker().RemoveAgent();
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  // The target leaves normal operation.
  Pass(60.0);
  ASSERT_NE(m.ActiveQuest(), nullptr);
  target.SetWaitingForConstructionFinishState();
  EXPECT_EQ(m.ActiveQuest(), nullptr);
  EXPECT_EQ(Cash(), 0);
  EXPECT_EQ(Guided(), 0);
}

// An offer that would have no balloon or no reward is not made and not counted; the manager
// waits again.
TEST_F(VisitorQuestManagerTest, AnOfferWithoutABalloonOrARewardIsNeitherMadeNorCounted) {
  const std::string k = "visitorQuestManager.";
  const std::string head = k + "unlockLevel = 1\n" + k + "maxQuestsPerDay = 2\n" + k + "minDelayTime = 60\n" + k +
                           "maxDelayTime = 60\n" + k + "questTimeSeconds = 30\n" + k +
                           "targetableBuildingType = Decoration\n";
  const std::string spawnerOnly =
      "walkerBalloons.maxBalloons = 3\nwalkerBalloons.minSpawnDelay = 30\nwalkerBalloons.maxSpawnDelay = 90\n";
  struct Case {
    const char* name;
    std::string quests;
    bool questionBalloon;
  };
  bool first = true;
  for (const Case& c : {
           Case{"no question balloon in the balance", QuestBalance(1, 2), false},
           Case{"an empty reward table", head + k + "only.type = visitorQuestReward\n" + k + "only.randomRewards = []\n",
                true},
           Case{"no reward table", head, true},
       }) {
    SCOPED_TRACE(c.name);
    UseBalloonKinds(spawnerOnly + (c.questionBalloon ? testing::BalloonRecord("visitorQuestBalloon", "VisitorQuest", 60,
                                                                              0, 0) +
                                                           testing::BalloonGroup("VisitorQuest", 1)
                                                     : std::string()));
    UseQuests(c.quests);
    if (first) {
      AddVisitors(2);
      Target();
      first = false;
    }
    VisitorQuestManager& m = Make();
    EXPECT_TRUE(m.CanStartQuest());
    Pass(60.0);
    EXPECT_EQ(m.ActiveQuest(), nullptr);
    EXPECT_EQ(m.QuestsToday(), 0);
    EXPECT_TRUE(m.IsWaiting());
    EXPECT_TRUE(balloonSpawner->ActiveBalloons().empty());
    for (Walker* w : spawners->FindWalkers(WalkerQuery())) EXPECT_EQ(w->GetWalkerBalloon(), nullptr);
  }
}

TEST_F(VisitorQuestManagerTest, TheSavedDayCountAndTheNotificationOfTheNextDaysQuests) {
  AddVisitors(2);
  Target();
  // A count of another kind or below 0 reads as 0.
  persistence::StorageDictionary text, negative;
  text.Set(VisitorQuestManager::QuestsTodayKey, std::string("two"));
  negative.Set(VisitorQuestManager::QuestsTodayKey, -3);
  EXPECT_EQ(Make(text).QuestsToday(), 0);
  EXPECT_EQ(Make(negative).QuestsToday(), 0);
  // Today's count is kept; an earlier day's is not.
  persistence::StorageDictionary today;
  today.Set(VisitorQuestManager::QuestsTodayKey, 2);
  today.Set(VisitorQuestManager::LastQuestTimestampKey, foundation::TrustedClock::UtcNow());
  VisitorQuestManager& full = Make(today);
  EXPECT_EQ(full.QuestsToday(), 2);
  EXPECT_TRUE(full.HasReachedQuestLimit());
  // At the day's limit, with a giver, a target and a wait running: the notification, due at the
  // next UTC midnight.
  const auto notes = full.GetNotifications();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Id, static_cast<int32_t>(island::NotificationId::Kiosk));
  EXPECT_EQ(notes[0].Channel, island::NotificationChannelId::Kiosk);
  EXPECT_EQ(notes[0].DescriptionKey, "guide_visitors_park_notification");
  const foundation::DateTime now = foundation::TrustedClock::UtcNow();
  EXPECT_EQ(notes[0].Seconds, static_cast<int64_t>((now.Date().AddDays(1) - now).TotalSeconds()));
  notifications.schedulable = false;
  EXPECT_TRUE(full.GetNotifications().empty());
  notifications.schedulable = true;
  persistence::StorageDictionary yesterday;
  yesterday.Set(VisitorQuestManager::QuestsTodayKey, 2);
  yesterday.Set(VisitorQuestManager::LastQuestTimestampKey, foundation::TrustedClock::UtcNow().AddDays(-1));
  VisitorQuestManager& fresh = Make(yesterday);
  EXPECT_EQ(fresh.QuestsToday(), 0);
  EXPECT_TRUE(fresh.GetNotifications().empty());
  const persistence::StorageDictionary saved = fresh.Serialize();
  EXPECT_EQ(saved.Get<int32_t>(VisitorQuestManager::QuestsTodayKey, -1), 0);
  // Released: no wait, no notification provider.
  fresh.Release();
  EXPECT_FALSE(fresh.IsWaiting());
  EXPECT_TRUE(notifications.providers.empty());
}

}  // namespace
}  // namespace fernwake::walkers
