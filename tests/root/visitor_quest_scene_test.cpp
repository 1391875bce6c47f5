// Visitor quests in the game scene over the shipped balance, past the park's first facility so
// that visitors walk: a visitor's question balloon, the tap on it, the quest popup and the taps on
// the island it reads, the reward and the count of guided visitors; and the visitor center's popup.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "buildings/builder/building_builder.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/tarn_building.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "host/input/colliders2d.h"
#include "host/render/camera.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "views/buildings/tarn_building_view.h"
#include "views/island/island_view.h"
#include "views/walkers/visitor_quest_popups.h"
#include "views/walkers/walker_balloon_views.h"
#include "views/walkers/walker_view.h"
#include "walkers/quests/visitor_quest_manager.h"
#include "walkers/walker.h"

namespace fernwake::root {
namespace {

using island::GamePlayMode;

template <class T>
void Collect(host::GameObject& object, std::vector<T*>& out) {
  for (T* found : object.GetAll<T>()) out.push_back(found);
  for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.GetChild(i), out);
}

class VisitorQuestSceneTest : public testing::ShippedGameSceneTest {
 protected:
  void SetUp() override {
    ShippedGameSceneTest::SetUp();
    // Up to the level that unlocks the quests; the level-up popups are not what this is about.
    game->GameState().EarnCurrencies(app::Currency("XP", 100000), foundation::CurrenciesEarnedReason::CheatMenu);
    fx.Run(2);
    game->PopupManager().CloseAllPopups(true);
    fx.Run(2);
    earned = std::make_unique<host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason>>(
        game->GameState().CurrenciesEarnedEvent,
        [this](const app::Currencies&, foundation::CurrenciesEarnedReason reason) { reasons.push_back(reason); });
  }
  void TearDown() override {
    earned.reset();
    ShippedGameSceneTest::TearDown();
  }

  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  walkers::VisitorQuestManager* Quests() {
    return dynamic_cast<walkers::VisitorQuestManager*>(Park().VisitorQuestManager());
  }
  // Frames with the trusted clock moving along, as in a fixed-time run.
  void Frames(int count, double seconds = 0.25) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(seconds);
      fx.Run(1);
    }
  }
  // Runs the park until a visitor offers a quest.
  walkers::VisitorQuest* Offered() {
    for (int i = 0; i < 4000 && (Quests() == nullptr || Quests()->ActiveQuest() == nullptr); ++i) Frames(1, 0.5);
    return Quests() != nullptr ? Quests()->ActiveQuest() : nullptr;
  }
  static views::WalkerView* ViewOf(const walkers::Walker& walker) {
    std::vector<views::WalkerView*> views;
    for (host::GameObject* root : host::SceneManager::GetSceneByName("Game").GetRootGameObjects()) Collect(*root, views);
    for (views::WalkerView* view : views)
      if (view->Walker() == &walker) return view;
    return nullptr;
  }
  static views::TARNBuildingView* ViewOf(const buildings::TARNBuilding& building) {
    std::vector<views::TARNBuildingView*> views;
    for (host::GameObject* root : host::SceneManager::GetSceneByName("Game").GetRootGameObjects()) Collect(*root, views);
    for (views::TARNBuildingView* view : views)
      if (view->Building() == &building) return view;
    return nullptr;
  }
  host::Camera* IslandCamera() {
    views::IslandsManagerView& islands = LoadedIslands(*scene);
    ui::IBaseIslandView* view = islands.CurrentIslandView();
    return view != nullptr ? view->IslandCamera() : nullptr;
  }
  // Where a tap lands on the building: the middle of its collider, through the island camera.
  std::optional<host::Vector2> PointOn(const buildings::TARNBuilding& building) {
    views::TARNBuildingView* view = ViewOf(building);
    host::Camera* camera = IslandCamera();
    if (view == nullptr || view->Collider() == nullptr || camera == nullptr) return std::nullopt;
    const host::Vector3 centre = view->Collider()->bounds().center;
    const host::Vector3 screen = camera->WorldToScreenPoint(centre);
    return host::Vector2{screen.x, screen.y};
  }
  // The camera over the point, its flight flown.
  void LookAt(foundation::GridPoint at) {
    Park().CameraOperator().ScrollTo(at, 0.1f);
    Frames(8);
  }
  // Taps the question balloon of the quest's visitor, as a finger does.
  views::VisitorQuestWalkerBalloonView* TapBalloon(walkers::VisitorQuest& quest) {
    LookAt(quest.QuestWalker().Position());
    views::WalkerView* walkerView = ViewOf(quest.QuestWalker());
    if (walkerView == nullptr) return nullptr;
    auto* icon = dynamic_cast<views::VisitorQuestWalkerBalloonView*>(
        walkerView->IconManager()->GetIcon(views::GridTileIconType::VisitorQuestAvailable));
    if (icon == nullptr) return nullptr;
    std::string problem;
    const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(icon->gameObject(), problem);
    EXPECT_TRUE(point.has_value()) << problem;
    if (!point) return nullptr;
    host::InputScript(fx).Tap(*point);
    fx.Run(2);
    return icon;
  }
  views::VisitorQuestPopup* QuestPopup() {
    auto* popup = scene->_popupManagerView->GetPopup<views::VisitorQuestPopup>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  // A quest offered and taken, its popup open, the camera over its target.
  walkers::VisitorQuest* Running() {
    walkers::VisitorQuest* quest = Offered();
    if (quest == nullptr || TapBalloon(*quest) == nullptr || !quest->IsActive() || QuestPopup() == nullptr) return nullptr;
    if (quest->Building() != nullptr) LookAt(quest->Building()->Area().Top());
    return quest->IsActive() ? quest : nullptr;
  }
  int32_t Guided() { return game->GameStats().Buildings().GetCounter("NumberOfVisitorsGuided").Value(); }

  std::vector<foundation::CurrenciesEarnedReason> reasons;
  std::unique_ptr<host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason>> earned;
};

TEST_F(VisitorQuestSceneTest, AQuestIsTakenFromItsBalloonAndAnsweredByATapOnABuildingOfItsKind) {
  walkers::VisitorQuest* quest = Offered();
  ASSERT_NE(quest, nullptr) << "no visitor asked in the time";
  views::VisitorQuestWalkerBalloonView* balloon = TapBalloon(*quest);
  ASSERT_NE(balloon, nullptr) << "the visitor shows its question balloon";
  ASSERT_TRUE(quest->IsActive()) << "the tap on the balloon starts the quest";
  views::VisitorQuestPopup* popup = QuestPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(game->GameplayModeManager().ActiveMode(), GamePlayMode::VisitorQuestMode);
  EXPECT_TRUE(balloon->gameObject().activeInHierarchy()) << "the balloon stays up in the quest mode";
  EXPECT_TRUE(popup->IsFillerRunning());
  EXPECT_TRUE(ScreenLogged("visitor_quest"));

  ASSERT_NE(quest->Building(), nullptr);
  LookAt(quest->Building()->Area().Top());
  const std::optional<host::Vector2> point = PointOn(*quest->Building());
  ASSERT_TRUE(point.has_value());
  reasons.clear();
  host::InputScript(fx).Tap(*point);
  Frames(4);
  EXPECT_FALSE(quest->IsActive());
  EXPECT_EQ(Quests()->ActiveQuest(), nullptr);
  ASSERT_EQ(reasons.size(), 1u) << "one reward";
  EXPECT_EQ(reasons[0], foundation::CurrenciesEarnedReason::VisitorQuest);
  EXPECT_EQ(static_cast<int>(reasons[0]), 46);
  EXPECT_EQ(Guided(), 1);
  EXPECT_EQ(QuestPopup(), nullptr) << "the popup closed with the quest";
  EXPECT_EQ(game->GameplayModeManager().ActiveMode(), GamePlayMode::Normal);
  EXPECT_TRUE(balloon->IsShowingResult());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

// Press, drag and release over the target: a move below 10 px on both axes is a tap, 10 px on
// either is a drag, and a release over the popup's panel is no tap wherever the press was.
TEST_F(VisitorQuestSceneTest, OnlyAShortPressOffThePanelIsATap) {
  struct Case {
    const char* what;
    host::Vector2 move;
    bool endOnPanel;
    bool tap;
  } cases[] = {
      {"10 px along x", {10, 0}, false, false},
      {"10 px along y", {0, -10}, false, false},
      {"a still press released over the panel", {0, 0}, true, false},
      {"9 px along y", {0, 9}, false, true},
      {"9 px along x and y", {-9, 9}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walkers::VisitorQuest* quest = Quests() != nullptr ? Quests()->ActiveQuest() : nullptr;
    if (quest == nullptr || !quest->IsActive()) quest = Running();
    ASSERT_NE(quest, nullptr);
    const std::optional<host::Vector2> from = PointOn(*quest->Building());
    ASSERT_TRUE(from.has_value());
    host::Vector2 to = *from + c.move;
    if (c.endOnPanel) {
      views::VisitorQuestPopup* popup = QuestPopup();
      ASSERT_NE(popup, nullptr);
      std::string problem;
      const std::optional<host::Vector2> panel = host::PlayScriptRunner::ScreenPointOf(*popup->_timerFiller->gameObject().Parent(), problem);
      ASSERT_TRUE(panel.has_value()) << problem;
      to = *panel;
    }
    const int32_t guided = Guided();
    host::InputScript(fx).Drag(*from, to, 3);
    Frames(2);
    EXPECT_EQ(!quest->IsActive(), c.tap);
    EXPECT_EQ(Guided(), guided + (c.tap ? 1 : 0));
  }
}

// The back key closes the popup: a running quest fails (no reward) and the mode is Normal again.
TEST_F(VisitorQuestSceneTest, TheBackKeyGivesTheQuestUpAndRestoresTheMode) {
  walkers::VisitorQuest* quest = Running();
  ASSERT_NE(quest, nullptr);
  reasons.clear();
  host::InputScript(fx).Back();
  Frames(4);
  EXPECT_FALSE(quest->IsActive());
  EXPECT_TRUE(reasons.empty());
  EXPECT_EQ(Guided(), 0);
  EXPECT_EQ(QuestPopup(), nullptr);
  EXPECT_EQ(game->GameplayModeManager().ActiveMode(), GamePlayMode::Normal);
}

class VisitorCenterSceneTest : public VisitorQuestSceneTest {
 protected:
  // A visitor center on the entrance's plaza.
  island::GridTile* PlaceCenter() {
    const app::GridTileProperties* record =
        game->Properties().BuildingPropertiesList().GetGridTileProperties("visitorCenter");
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
    if (record == nullptr || builder == nullptr) return nullptr;
    const foundation::GridIndex at = builder->FindOpenIndex({82, 108}, record->Size(), record->SurfaceType());
    std::unique_ptr<island::GridTile> refused;
    island::GridTile* placed = Park().PlaceGridTile(
        game->GridTileFactory().DeserializeGridTile({}, *record, at, foundation::BuildingObtainSource::Initial), refused);
    fx.Run(1);
    return placed;
  }
  views::VisitorCenterPopup* Open(island::GridTile& center) {
    center.OnPressed();
    fx.Run(2);
    auto* popup = scene->_popupManagerView->GetPopup<views::VisitorCenterPopup>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  static bool TimerShown(const views::VisitorCenterPopup& popup) {
    return popup._timerContainer && popup._timerContainer->activeInHierarchy();
  }
};

// Waiting, a quest offered while it is open, and the day's quests used up.
TEST_F(VisitorCenterSceneTest, ItsPopupTellsTheStateOfTheQuestsAndFollowsThem) {
  island::GridTile* center = PlaceCenter();
  ASSERT_NE(center, nullptr);
  walkers::VisitorQuestManager* quests = Quests();
  ASSERT_NE(quests, nullptr);
  ASSERT_EQ(quests->ActiveQuest(), nullptr);
  views::VisitorCenterPopup* popup = Open(*center);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(ScreenLogged("visitor_center"));
  EXPECT_EQ(Text(popup->_headerText), "Visitor Center");
  EXPECT_EQ(Text(popup->_titleText), "The Visitor Center is open");
  EXPECT_EQ(Text(popup->_descriptionText), "Visitors will soon need your help to find their way.");
  EXPECT_EQ(Text(popup->_buttonText), "Visitors are on their way");
  EXPECT_TRUE(TimerShown(*popup));
  ASSERT_TRUE(quests->NextQuestTryStartTime().has_value());
  EXPECT_EQ(popup->_timerView->EndDateTime(), *quests->NextQuestTryStartTime());

  // A visitor asks while the popup is open: it switches at once.
  walkers::VisitorQuest* quest = Offered();
  ASSERT_NE(quest, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  EXPECT_EQ(Text(popup->_descriptionText), "A visitor needs your help to find the way!");
  EXPECT_EQ(Text(popup->_buttonText), "Show me");
  EXPECT_FALSE(TimerShown(*popup));
  std::vector<foundation::GridPoint> scrolled;
  host::EventSubscription<foundation::GridPoint, float> scroll(
      Park().CameraOperator().ScrollToEvent, [&scrolled](foundation::GridPoint at, float) { scrolled.push_back(at); });
  popup->OnTakeActionClicked();
  fx.Run(2);
  ASSERT_EQ(scrolled.size(), 1u) << "the camera goes to the visitor";
  EXPECT_EQ(scrolled[0], quest->QuestWalker().Position());
  EXPECT_FALSE(popup->IsOpen());

  // The day's quests: each offered one counts, answered or not.
  for (int i = 0; i < 10 && !quests->HasReachedQuestLimit(); ++i) {
    if (walkers::VisitorQuest* next = Offered()) next->AbortQuest();
  }
  ASSERT_TRUE(quests->HasReachedQuestLimit());
  popup = Open(*center);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup->_titleText), "The Visitor Center is closed");
  EXPECT_EQ(Text(popup->_descriptionText), "You have guided every visitor for today.");
  EXPECT_EQ(Text(popup->_buttonText), "Visitors will be back");
  EXPECT_TRUE(TimerShown(*popup));
  EXPECT_EQ(popup->_timerView->EndDateTime(), quests->LastQuestTimeStamp().Date().AddDays(1))
      << "the next UTC day";
}

}  // namespace
}  // namespace fernwake::root
