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
#include "host/input/input_state.h"
#include "host/testing/input_script.h"
#include "host/testing/play_script_runner.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "views/buildings/popup/tarn_building_popup.h"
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
  // What the game shows meanwhile (level-ups, one after another) is closed, as a player would.
  void CloseShown() {
    for (int i = 0; i < 30 && scene->_popupManagerView->TopPopup() != nullptr; ++i) {
      game->PopupManager().CloseAllPopups(true);
      fx.Run(1);
    }
  }
  // Taps the question balloon of the quest's visitor, as a finger does.
  views::VisitorQuestWalkerBalloonView* TapBalloon(walkers::VisitorQuest& quest) {
    LookAt(quest.QuestWalker().Position());
    CloseShown();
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
    if (quest == nullptr) {
      ADD_FAILURE() << "no visitor asked in the time";
      return nullptr;
    }
    if (TapBalloon(*quest) == nullptr || !quest->IsActive() || QuestPopup() == nullptr) {
      ADD_FAILURE() << "the balloon's tap did not start the quest and open its popup";
      return nullptr;
    }
    if (quest->Building() != nullptr) LookAt(quest->Building()->Area().Top());
    return quest->IsActive() ? quest : nullptr;
  }
  int32_t Guided() { return game->GameStats().Buildings().GetCounter("NumberOfVisitorsGuided").Value(); }
  // A finished building of the record, free, near the target (so that the camera shows both).
  buildings::TARNBuilding* Build(const std::string& key, foundation::GridIndex near) {
    const app::TARNBuildingProperties* record = game->Properties().BuildingPropertiesList().GetBuildingProperties(key);
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
    if (record == nullptr || builder == nullptr) return nullptr;
    const foundation::GridIndex at = builder->FindOpenIndex(near, record->Size(), record->SurfaceType());
    buildings::TARNBuilding* made = nullptr;
    Park().BuyBuilding(*record, at, false, app::Currency::Invalid(), true, foundation::BuildingObtainSource::Console,
                       [&made](island::IslandBuilding* b) { made = dynamic_cast<buildings::TARNBuilding*>(b); });
    if (made == nullptr) return nullptr;
    made->FinishConstruction();
    fx.Run(1);
    return made;
  }
  // Lays the building's collider over another's, so that one tap hits both.
  bool Over(const buildings::TARNBuilding& moved, const buildings::TARNBuilding& under) {
    views::TARNBuildingView* top = ViewOf(moved);
    views::TARNBuildingView* bottom = ViewOf(under);
    if (top == nullptr || bottom == nullptr || top->Collider() == nullptr || bottom->Collider() == nullptr) return false;
    host::Transform& t = top->Collider()->gameObject().transform();
    t.SetPosition(t.position() + (bottom->Collider()->bounds().center - top->Collider()->bounds().center));
    return true;
  }
  // The buildings whose colliders a tap at the screen point meets, in the order the ray meets them.
  std::vector<const buildings::TARNBuilding*> HitAt(host::Vector2 point) {
    std::vector<const buildings::TARNBuilding*> hit;
    host::Camera* camera = IslandCamera();
    if (camera == nullptr) return hit;
    const host::Vector3 world = camera->ScreenToWorldPoint({point.x, point.y, 0});
    host::RaycastHit2D hits[10];
    const int count = host::Physics2D::RaycastNonAlloc({world.x, world.y}, {0, 0}, hits, 10);
    for (int i = 0; i < count; ++i) {
      const auto* view = hits[i].collider->gameObject().GetInParents<views::TARNBuildingView>();
      if (view != nullptr && view->Building() != nullptr) hit.push_back(view->Building());
    }
    return hit;
  }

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
  const auto* buildingPopup = scene->_popupManagerView->GetPopup<views::TARNBuildingPopup>();
  EXPECT_FALSE(buildingPopup != nullptr && buildingPopup->IsOpen()) << "the answering tap opens no building's popup";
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

// One tap over overlapping buildings: the target wins when it is among them, else the last one the
// ray meets decides, and any building of the target's kind answers right.
TEST_F(VisitorQuestSceneTest, ATapOverOverlappingBuildingsPrefersTheTargetElseTheLastHit) {
  enum class Layout { TargetUnderOther, OtherKindAlone, SameKindThenOther, OtherThenSameKind };
  struct Case {
    const char* what;
    Layout layout;
    bool success;
  } cases[] = {
      {"the target with a building of another kind over it", Layout::TargetUnderOther, true},
      {"only a building of another kind", Layout::OtherKindAlone, false},
      {"one of the target's kind, then another kind: the last decides", Layout::SameKindThenOther, false},
      {"another kind, then one of the target's kind", Layout::OtherThenSameKind, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walkers::VisitorQuest* quest = Running();
    ASSERT_NE(quest, nullptr);
    buildings::TARNBuilding* target = quest->Building();
    ASSERT_NE(target, nullptr);
    const foundation::GridIndex near = target->Area().Index;
    const buildings::TARNBuilding* tapped = target;
    std::vector<const buildings::TARNBuilding*> expectedHits;
    switch (c.layout) {
      case Layout::TargetUnderOther: {
        buildings::TARNBuilding* other = Build("parkBench", near);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(Over(*other, *target));
        expectedHits = {target, other};
        break;
      }
      case Layout::OtherKindAlone: {
        buildings::TARNBuilding* other = Build("parkBench", near);
        ASSERT_NE(other, nullptr);
        tapped = other;
        expectedHits = {other};
        break;
      }
      case Layout::SameKindThenOther: {
        buildings::TARNBuilding* same = Build(quest->TargetBaseKey(), near);
        buildings::TARNBuilding* other = Build("parkBench", near);
        ASSERT_NE(same, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(Over(*other, *same));
        tapped = same;
        expectedHits = {same, other};
        break;
      }
      case Layout::OtherThenSameKind: {
        buildings::TARNBuilding* other = Build("parkBench", near);
        buildings::TARNBuilding* same = Build(quest->TargetBaseKey(), near);
        ASSERT_NE(same, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(Over(*other, *same));
        tapped = same;
        expectedHits = {other, same};
        break;
      }
    }
    LookAt(tapped->Area().Top());
    const std::optional<host::Vector2> point = PointOn(*tapped);
    ASSERT_TRUE(point.has_value());
    ASSERT_EQ(HitAt(*point), expectedHits) << "the layout the case needs";
    const int32_t guided = Guided();
    host::InputScript(fx).Tap(*point);
    Frames(2);
    EXPECT_FALSE(quest->IsActive()) << "one tap answers";
    EXPECT_EQ(Guided(), guided + (c.success ? 1 : 0));
  }
}

// The back key closes the popup: a running quest fails (no reward) and the mode is Normal again.
TEST_F(VisitorQuestSceneTest, TheBackKeyGivesTheQuestUpAndRestoresTheMode) {
  walkers::VisitorQuest* quest = Running();
  ASSERT_NE(quest, nullptr);
  // A drag that ends on the target, then a finger lifted that the popup never saw go down (one
  // that was on the screen as the popup opened): no tap at the drag's last place.
  const std::optional<host::Vector2> on = PointOn(*quest->Building());
  ASSERT_TRUE(on.has_value());
  host::InputScript(fx).Drag(*on + host::Vector2{-20, 0}, *on, 3);
  host::InputState::SetTouches({host::Touch{0, {5, 5}, {}, host::TouchPhase::Ended}});
  fx.Run(1);
  host::InputState::SetTouches({});
  fx.Run(1);
  ASSERT_TRUE(quest->IsActive());
  reasons.clear();
  host::InputScript(fx).Back();
  Frames(4);
  EXPECT_FALSE(quest->IsActive());
  EXPECT_TRUE(reasons.empty());
  EXPECT_EQ(Guided(), 0);
  EXPECT_EQ(QuestPopup(), nullptr);
  EXPECT_EQ(game->GameplayModeManager().ActiveMode(), GamePlayMode::Normal);
  auto* popup = scene->_popupManagerView->GetPopup<views::VisitorQuestPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsFillerRunning());
  EXPECT_EQ(popup->Quest(), nullptr) << "a closed popup holds no quest";
}

// A tap while no island view is shown (an island loading) does nothing; a popup asked for a quest
// that has ended already closes at once, once, and gives nothing up.
TEST_F(VisitorQuestSceneTest, ATapWithoutAnIslandViewAndAPopupForAnEndedQuestChangeNothing) {
  walkers::VisitorQuest* quest = Running();
  ASSERT_NE(quest, nullptr);
  const std::optional<host::Vector2> point = PointOn(*quest->Building());
  ASSERT_TRUE(point.has_value());
  views::IslandsManagerView& islands = *scene->_islandsManagerView;
  islands.OnIslandChanged(nullptr);
  for (int i = 0; i < 20 && islands.CurrentIslandView() != nullptr; ++i) fx.Run(1);
  ASSERT_EQ(islands.CurrentIslandView(), nullptr);
  views::VisitorQuestPopup* popup = QuestPopup();
  ASSERT_NE(popup, nullptr);
  popup->TapAt(*point);
  EXPECT_TRUE(quest->IsActive());

  int ends = 0;
  host::EventSubscription<bool> ended(quest->QuestEndedEvent, [&ends](bool) { ++ends; });
  quest->AbortQuest();
  fx.Run(2);
  ASSERT_EQ(ends, 1);
  ASSERT_EQ(QuestPopup(), nullptr);
  islands.OnIslandChanged(&Park());
  LoadedIslands(*scene);
  CloseShown();
  game->PopupManager().RequestSinglePopup(std::make_shared<walkers::VisitorQuestPopupRequest>(*quest));
  fx.Run(2);
  EXPECT_EQ(QuestPopup(), nullptr);
  EXPECT_FALSE(game->PopupManager().IsPopupRequested<walkers::VisitorQuestPopupRequest>(
      [](const walkers::VisitorQuestPopupRequest&) { return true; }));
  EXPECT_EQ(game->GameplayModeManager().ActiveMode(), GamePlayMode::Normal);
  EXPECT_EQ(ends, 1) << "nothing ends twice";
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

class VisitorCenterSceneTest : public VisitorQuestSceneTest {
 protected:
  // A visitor center as the game's factory makes it (the island's plaza has none); its tap is the
  // same on or off the grid.
  island::GridTile* MakeCenter() {
    const app::GridTileProperties* record =
        game->Properties().BuildingPropertiesList().GetGridTileProperties("visitorCenter");
    if (record == nullptr) return nullptr;
    center = game->GridTileFactory().DeserializeGridTile({}, *record, {82, 108}, foundation::BuildingObtainSource::Initial);
    return center.get();
  }
  // The tile goes before the game it was made with, once no popup shows it.
  void TearDown() override {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
    center.reset();
    VisitorQuestSceneTest::TearDown();
  }
  views::VisitorCenterPopup* Open(island::GridTile& center) {
    CloseShown();
    center.OnPressed();
    fx.Run(2);
    auto* popup = scene->_popupManagerView->GetPopup<views::VisitorCenterPopup>();
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  static std::string Text(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  static bool TimerShown(const views::VisitorCenterPopup& popup) {
    return popup._timerContainer && popup._timerContainer->activeInHierarchy();
  }

  std::unique_ptr<island::GridTile> center;
};

// Waiting, a quest offered while it is open, and the day's quests used up.
TEST_F(VisitorCenterSceneTest, ItsPopupTellsTheStateOfTheQuestsAndFollowsThem) {
  ASSERT_NE(MakeCenter(), nullptr);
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
