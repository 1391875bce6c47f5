/*
 * Checks where the button of a story task quest leads: to a camera move on the island, or to a
 * shop, warehouse, quest or road selection popup. A test builds actions from a few lines of record
 * text, presses them, runs a frame and then reads the scroll counters and the popups opened.
 * Actions from the factory come from the quest type and its properties, and a quest without a goal
 * gets none. The walker tests construct their action directly, first on an island without walkers
 * and then on one rebuilt with a population.
 */
#include "quests/quest_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "app/popups/hud_popup_requests.h"
#include "app/records/story_chapter_properties.h"
#include "foundation/text/enum_extensions.h"
#include "island/requests/road_selection_popup_request.h"
#include "quests/quest_factory_fixture.h"
#include "support/minimal_balance.h"
#include "walkers/paths/roads_grid.h"
#include "walkers/spawning/walker_spawner_manager.h"
#include "walkers/walker_services_factory.h"
#include "support/tutorial_managers.h"

namespace fernwake::quests {
namespace {

// The go-to actions the factory gives story task quests, on the park's island opened in the
// islands manager: what the camera was asked to show and which popups opened.
class QuestActionsTest : public testing::QuestFactoryWorldTest {
 protected:
  // The base set-up comes first because the islands manager used here is inherited. The camera
  // belongs to the opened island, so these subscriptions last only as long as that island; a test
  // that rebuilds the islands must subscribe again.
  void SetUp() override {
    QuestFactoryWorldTest::SetUp();
    islands->OpenIsland(foundation::IslandId::Island01);
    ASSERT_NE(islands->CurrentIsland(), nullptr);
    island::IslandCameraOperator& camera = islands->CurrentIsland()->CameraOperator();
    camera.ScrollToEvent.Subscribe([this](foundation::GridPoint, float) { ++scrolls; });
    camera.ScrollToClosestExpansionEvent.Subscribe([this] { ++expansionScrolls; });
  }
  // The tutorial manager a test may have registered is a member of this class and is destroyed
  // before the inherited tutorials object, so its pointer is taken out first.
  void TearDown() override {
    tutorials.SetTutorialManager(nullptr);
    QuestFactoryWorldTest::TearDown();
  }
  // A building of the park's kinds on the managed island.
  void PlaceOnIsland(const std::string& key, foundation::GridIndex index) {
    std::unique_ptr<island::IslandBuilding> building = Make(key, {}, foundation::BuildingObtainSource::ShopPurchase, {}, index);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on without the building.
    ASSERT_TRUE(islands->CurrentIsland()->PlaceBuilding(building, index, false));
  }
  // The given lines are appended to a record that is already enabled with a target of 1; each must
  // end in a newline to stay a separate entry. The result is null for a quest without a goal.
  std::unique_ptr<IQuestActions> Actions(const std::string& lines) {
    return factory->GetQuestActions(
        Record<app::StoryChapterTaskQuestProperties>("q.enabled = true\nq.target = 1\n" + lines));
  }
  // Presses the button and runs the routine's frame.
  void Press(IQuestActions& actions) {
    // Emptying the list first means that what it holds afterwards came from this press.
    opened.clear();
    actions.Perform();
    // Perform alone is not enough: its work runs as a routine, so the counters and popups are read
    // after a frame.
    fx.Step();
  }

  fernwake::testing::FinishedTutorials tutorialManager;
  int scrolls = 0;
  int expansionScrolls = 0;
};

// One world serves all rows: "plot" stands on the island, "quickPlot" lies in the warehouse and
// "fixedPlot" is in neither, so the building named in the record decides among camera, warehouse
// and shop.
TEST_F(QuestActionsTest, EachKindOfGoalLeadsToTheIslandTheWarehouseOrTheShop) {
  PlaceOnIsland("plot", {3, 3});
  warehouse->AddBuilding(*Buildings().GetBuildingProperties("quickPlot"), foundation::WarehouseSource::StoryChapterTask,
                         foundation::BuildingObtainSource::ShopPurchase);
  struct Case {
    const char* name;
    std::string lines;
    int scrolls;
    int expansionScrolls;
    std::string popup;  // the popup opened: "shop:<record>", "shop tab:<type>", "warehouse:<type>", "quests", none
  };
  // For example, MoveSpecificBuilding with quickPlot finds nothing on the island but one in the
  // warehouse, so no scroll is counted and the result reads "warehouse:Decoration"; with fixedPlot
  // the same quest type ends at "shop:fixedPlot".
  const Case cases[] = {
      {"the building on the island", "q.questType = CollectProfitFromSpecificBuilding\nq.questBuildingProperties.buildingName = plot\n",
       1, 0, ""},
      {"a stored one in the warehouse", "q.questType = MoveSpecificBuilding\nq.questBuildingProperties.buildingName = quickPlot\n",
       0, 0, "warehouse:Decoration"},
      {"neither: the shop on the record", "q.questType = MoveSpecificBuilding\nq.questBuildingProperties.buildingName = fixedPlot\n",
       0, 0, "shop:fixedPlot"},
      {"a kind of building: the shop's first of that kind", "q.questType = BuildDecoration\n", 0, 0, "shop:bench"},
      {"one named building in the shop", "q.questType = BuildSpecificBuilding\nq.questBuildingProperties.buildingName = longBench\n",
       0, 0, "shop:longBench"},
      {"expansions: the closest one", "q.questType = BuyExpansions\n", 0, 1, ""},
      {"all daily quests: their popup", "q.questType = AllDailyQuests\n", 0, 0, "quests"},
      {"cash spent: the shop's facilities tab",
       "q.questType = SpendTotalCurrency\nq.questCurrencyProperties.currencyType = Cash\n", 0, 0, "shop tab:Commercial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<IQuestActions> actions = Actions(c.lines);
    ASSERT_NE(actions, nullptr);
    // The camera subscriptions stay in place across rows, so the counts must start from zero in
    // each.
    scrolls = 0;
    expansionScrolls = 0;
    Press(*actions);
    EXPECT_EQ(scrolls, c.scrolls);
    EXPECT_EQ(expansionScrolls, c.expansionScrolls);
    std::string popup;
    // Reduces the opened popup to one string for comparison. A shop request with a building gives
    // its key; without one, its tab is used, so Commercial becomes "shop tab:Commercial". If none
    // of the three request types was opened, the string stays empty, as the camera rows expect.
    if (auto shops = Opened<app::ShopPopupRequest>(); !shops.empty()) {
      popup = shops[0]->BuildingProperties() != nullptr
                  ? "shop:" + shops[0]->BuildingProperties()->BaseKey()
                  : "shop tab:" + foundation::EnumExtensions::EnumName(shops[0]->Tab().value_or(foundation::BuildingType::None));
    } else if (auto stored = Opened<app::BuildingWarehousePopupRequest>(); !stored.empty()) {
      popup = "warehouse:" + foundation::EnumExtensions::EnumName(stored[0]->BuildingType().value_or(foundation::BuildingType::None));
    } else if (!Opened<app::QuestPopupRequest>().empty()) {
      popup = "quests";
    }
    EXPECT_EQ(popup, c.popup);
    // Releasing the actions and closing the popups keeps one row's popup from still being open
    // when the next row presses.
    actions->Release();
    ClosePopups();
  }
}

TEST_F(QuestActionsTest, TypesWithoutAGoalHaveNoActions) {
  // These types give the player no single place to go. The last record has a type that does lead
  // somewhere, but it names no building; with longBench named, the same type opens the shop.
  EXPECT_EQ(Actions("q.questType = CollectProfit\n"), nullptr);
  EXPECT_EQ(Actions("q.questType = CollectTotalCurrency\nq.questCurrencyProperties.currencyType = Cash\n"), nullptr);
  EXPECT_EQ(Actions("q.questType = BuildSpecificBuilding\n"), nullptr);
}

TEST_F(QuestActionsTest, DuringATutorialAPressOnlyClosesThePopups) {
  tutorials.SetTutorialManager(&tutorialManager);
  tutorialManager.running = true;
  popups.RequestSinglePopup(std::make_shared<app::QuestPopupRequest>());
  ASSERT_TRUE(popups.IsShowingPopup());
  // Created while the tutorial is running, yet the same object scrolls once the tutorial has
  // stopped, so the tutorial state has to be read at the press and not stored at creation.
  std::unique_ptr<IQuestActions> actions = Actions("q.questType = BuyExpansions\n");
  Press(*actions);
  // A further frame passes before the popups are expected to be gone.
  fx.Step();
  EXPECT_FALSE(popups.IsShowingPopup());
  EXPECT_EQ(expansionScrolls, 0);

  tutorialManager.running = false;
  Press(*actions);
  EXPECT_EQ(expansionScrolls, 1);
  actions->Release();
}

TEST_F(QuestActionsTest, AStoryTaskQuestCarriesItsActionsAndReleasesThem) {
  const auto& record = Record<app::StoryChapterTaskQuestProperties>(
      "q.enabled = true\nq.target = 1\nq.questType = BuyExpansions\n");
  // Declared before the quest so that it is destroyed after it.
  persistence::StorageDictionary storage;
  std::unique_ptr<StoryChapterTaskQuest> quest = factory->CreateStoryChapterTaskQuest(storage, &record);
  ASSERT_NE(quest, nullptr);
  ASSERT_NE(quest->Actions(), nullptr);
  Press(*quest->Actions());
  EXPECT_EQ(expansionScrolls, 1);
  // Release drops the actions as well, so a pointer taken from Actions() earlier must not be used
  // after this.
  quest->Release();
  EXPECT_EQ(quest->Actions(), nullptr);
}

TEST_F(QuestActionsTest, EveryPressAsksForAFreshPopup) {
  std::unique_ptr<IQuestActions> actions = Actions("q.questType = AllDailyQuests\n");
  Press(*actions);
  auto first = Opened<app::QuestPopupRequest>();
  ASSERT_EQ(first.size(), 1u);
  // Press empties the list again, so the second result holds just this press's request, which must
  // be a different object from the first.
  Press(*actions);
  auto second = Opened<app::QuestPopupRequest>();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  actions->Release();
}

TEST_F(QuestActionsTest, AWalkerGoalWithoutWalkersOpensTheRoadSelectionOnTheCurrentIsland) {
  // The park's islands have no walker populations: the action falls back to building roads.
  ShowRoadAgentOnIslandQuestActions actions(runner, popups, tutorials, *islands,
                                            {foundation::WalkerType::Pedestrian});
  // The predicate accepts any walker, so null means that the islands hold none at all.
  EXPECT_EQ(ShowRoadAgentOnIslandQuestActions::FindWalker(*islands, [](const walkers::Walker&) { return true; }),
            nullptr);
  Press(actions);
  EXPECT_EQ(scrolls, 0);
  ASSERT_EQ(opened.size(), 1u);
  const auto* request = dynamic_cast<const island::RoadSelectionPopupRequest*>(opened.front().get());
  ASSERT_NE(request, nullptr);
  // Compares addresses: the request must refer to the current island's own road builder, not to an
  // equal one.
  EXPECT_EQ(&request->GetRoadBuilder(), &islands->CurrentIsland()->GetRoadBuilder());
  EXPECT_EQ(request->RoadType(), foundation::EnumExtensions::ToRoadType(foundation::WalkerType::Pedestrian));
  // No kinds: nothing to show and no road type to build.
  ShowRoadAgentOnIslandQuestActions none(runner, popups, tutorials, *islands, {});
  // The road request from the earlier press is cleared by Press, so an empty list shows that this
  // action opened nothing.
  Press(none);
  EXPECT_TRUE(opened.empty());
}

TEST_F(QuestActionsTest, AWalkerGoalWithAWalkerOnTheIslandGlidesTheCameraToIt) {
  // The park with a feeder kind, its islands with their walker populations.
  factory.reset();
  islands.reset();
  walkers::WalkerServicesFactory walkerFactory;
  walkerFactory.SetGameServices({timing, tutorials, runner});
  const walkers::RoadAgentPathAsset across(
      foundation::Direction::NE, foundation::Direction::SW,
      std::vector<walkers::RoadAgentPathAsset::Waypoint>{{0.5f, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 1, 0}},
      std::array<island::NeighbourType, 4>{});
  // The islands go before the services and the way they were built with, however the test ends.
  struct AtEnd {
    std::function<void()> run;
    ~AtEnd() { run(); }
  } drop{[this] {
    // Locals are destroyed in reverse order, so this runs while walkerFactory and the path asset
    // still exist, also when an ASSERT returns early. Clearing walkerServices keeps the fixture
    // from holding a pointer to a local that is about to end.
    factory.reset();
    islands.reset();
    walkerServices = nullptr;
  }};
  UseParkBalance(buildings::testing::ParkBalance() + fernwake::testing::WalkerRecordText("feeder") +
                 "feeder.taskGroup = Feeder\n");
  // Set before MakeFactory so that the rebuilt islands get their walker populations.
  walkerServices = &walkerFactory;
  MakeFactory();
  islands->OpenIsland(foundation::IslandId::Island01);
  island::Island* current = islands->CurrentIsland();
  ASSERT_NE(current, nullptr);
  foundation::GridPoint shown;
  // The subscriptions made in SetUp went with the old island, so the new camera needs its own;
  // this one also keeps the target point.
  current->CameraOperator().ScrollToEvent.Subscribe([this, &shown](foundation::GridPoint at, float) {
    ++scrolls;
    shown = at;
  });
  // Ten cells with a way across each (the kit's roads write none) hold one feeder.
  auto& ways = dynamic_cast<walkers::RoadsGrid&>(*current->RoadsGrid());
  // Fills cells in rows of eight: i from 0 to 7 gives {1, 0} to {1, 7}, then 8 and 9 give {2, 0}
  // and {2, 1}. The ways must be in place before the spawner runs.
  for (int i = 0; i < 10; ++i) ways.AddPaths({1 + i / 8, i % 8}, foundation::WalkerType::Pedestrian, {&across}, false);
  auto* spawners = dynamic_cast<walkers::WalkerSpawnerManager*>(current->WalkerSpawnerManager());
  ASSERT_NE(spawners, nullptr);
  spawners->SpawnRoadAgents(false);
  walkers::Walker* feeder = ShowRoadAgentOnIslandQuestActions::FindWalker(*islands, [](const walkers::Walker&) { return true; });
  // The spawner's description is added to the message only if no walker was found.
  ASSERT_NE(feeder, nullptr) << spawners->Describe();

  ShowRoadAgentOnIslandQuestActions actions(runner, popups, tutorials, *islands, {foundation::WalkerType::Pedestrian});
  Press(actions);
  // With a walker present the camera moves once to its position, and the road selection of the
  // previous test must not open.
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(shown, feeder->Position());
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace fernwake::quests
