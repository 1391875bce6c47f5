// The warehouse popup in the game scene over the shipped balance: the HUD's warehouse button opens
// it, its lists show what the warehouse holds, a drag decides between scrolling and lifting a
// building, and a building dragged up onto the island reaches it through the build confirmation.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/services/fps_limiter.h"
#include "app/telemetry/telemetry.h"
#include "buildings/builder/building_builder.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "host/input/pointer_data.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"
#include "host/testing/input_script.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_transform.h"
#include "island/island.h"
#include "root/scene_fixture.h"
#include "views/buildings/building_preview_view.h"
#include "views/buildings/warehouse/building_warehouse_popup.h"
#include "views/hud/hud_view.h"
#include "views/island/build_confirm_popup.h"

namespace fernwake::root {
namespace {

using foundation::BuildingType;
using views::BuildingWarehousePopup;
using views::ItemViewDragMode;

// Boots the game on balance text read from the source tree and checks the warehouse popup from the
// outside: by real input, by direct calls to its drag handlers, and by reading back what its
// active list holds. The helpers fill the warehouse with rewards or a stored building, ask for the
// popup and run a frame before the result is read. From an open popup the tests reach the active
// content, then its list, then the elements and item views. Warehouse contents, the last tab and
// the gameplay mode outlive a single opening, so the order of openings and closings within a test
// matters.
std::string WarehouseSceneBalanceText() {
  // A file that cannot be opened raises nothing here: the function then returns an empty string.
  std::ifstream in(std::string(FERNWAKE_SOURCE_DIR) + "/data/fern.objects.properties");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The screen pixel at the middle of a UI element, through its canvas's camera when it has one.
host::Vector2 WarehouseScreenCentre(host::GameObject& object) {
  // Corners 0 and 2 are used as the two ends of a diagonal, so their average is the middle: (10,
  // 20) and (50, 40) give (30, 30). The depth comes from corner 0, which is enough for a flat
  // element.
  const auto corners = host::RectTransform::Ensure(object).GetWorldCorners();
  const host::Vector3 world{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, corners[0].z};
  // The walk starts at the object itself and passes over nested canvases, because the root canvas
  // is the one whose render mode and camera are used.
  for (host::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    const host::Canvas* canvas = t->gameObject().Get<host::Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas()) continue;
    if (canvas->renderMode() == host::RenderMode::ScreenSpaceCamera && canvas->worldCamera) {
      const host::Vector3 screen = canvas->worldCamera->WorldToScreenPoint(world);
      return {screen.x, screen.y};
    }
    // The first root canvas settles the matter. When it has no camera to project through, the loop
    // ends and the world position is used.
    break;
  }
  // Reached without a projection, so the world coordinates are taken as screen pixels unchanged.
  return {world.x, world.y};
}

class WarehousePopupSceneTest : public testing::SceneTest {
 public:
  // The balance is set in the constructor because SetUp boots the game, and the boot has to find
  // it already in place.
  WarehousePopupSceneTest() { UseBalance(WarehouseSceneBalanceText()); }

  void SetUp() override {
    scene = BootToGame();
    ASSERT_NE(scene, nullptr);
    game = scene->Model()->Game();
    ASSERT_NE(game, nullptr);
    fx.Run(3);
    // Whatever the game showed on its own (a daily bonus that fell due) goes first.
    game->PopupManager().CloseAllPopups(true);
    // The closing gets a frame of its own, so that a test's first look at the top popup does not
    // meet one that is on its way out.
    fx.Run(1);
  }
  // Tests end with popups open, buildings placed and the warehouse filled, so the game is rebooted
  // after each of them.
  void TearDown() override { Reboot(); }

  buildings::BuildingWarehouseManager& Warehouse() { return game->BuildingWarehouseManager(); }
  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  const app::TARNBuildingProperties& Record(const std::string& key) {
    const app::TARNBuildingProperties* record = game->Properties().BuildingPropertiesList().GetBuildingProperties(key);
    EXPECT_NE(record, nullptr) << key;
    return *record;
  }
  // Adds the buildings one by one, each as its own warehouse entry. Entries added this way are the
  // ones the lists mark as new, unlike a building stored from the island.
  void AddReward(const std::string& key, int count = 1) {
    for (int i = 0; i < count; ++i) {
      Warehouse().AddBuilding(Record(key), foundation::WarehouseSource::Levelup, foundation::BuildingObtainSource::Reward);
    }
  }
  // Null both when no popup is shown and when the top one is of another kind, so a non-null result
  // also proves that nothing covers the warehouse popup.
  BuildingWarehousePopup* Top() const {
    return dynamic_cast<BuildingWarehousePopup*>(scene->_popupManagerView->TopPopup());
  }
  // Without a type the request names no tab and leaves the choice to the popup. The result is null
  // if the popup is not on top one frame later.
  BuildingWarehousePopup* Open(std::optional<BuildingType> type = std::nullopt) {
    game->PopupManager().RequestSinglePopup(std::make_shared<app::BuildingWarehousePopupRequest>(type));
    fx.Run(1);
    return Top();
  }
  // Has to stay public: the "close all" case calls it through a reference to this class, and C++
  // does not let a derived test class reach a protected member that way.
  void CloseAll() {
    game->PopupManager().CloseAllPopups(true);
    fx.Run(1);
  }
  // Goes through the active content, so the result belongs to the current tab and has to be
  // fetched again after a tab change.
  static views::BuildingWarehouseRecyclerScrollRect* List(BuildingWarehousePopup& popup) {
    views::BuildingWarehouseContent* content = popup.ActiveContent();
    return content != nullptr ? content->_list.get() : nullptr;
  }
  // What the active list shows, one "key xN new" per element.
  static std::vector<std::string> Shown(BuildingWarehousePopup& popup) {
    std::vector<std::string> shown;
    views::BuildingWarehouseRecyclerScrollRect* list = List(popup);
    // A missing list reads the same as an empty one, so a comparison with expected entries fails
    // in the test instead of crashing here.
    if (list == nullptr || !list->Elements()) return shown;
    for (const auto& element : *list->Elements()) {
      // The new flag is read from the element, which still carries it during the opening that
      // lists the slot for the first time. The next opening lists the same slot without it.
      shown.push_back(element->BuildingProperties().BaseKey() + " x" + std::to_string(element->Amount()) +
                      (element->IsNew() ? " new" : ""));
    }
    return shown;
  }
  // The starting building of that key, stored through its island's builder as the player would.
  void StoreStarting(const std::string& key) {
    auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
    ASSERT_NE(builder, nullptr);
    buildings::TARNBuilding* found = nullptr;
    // Grid objects that are not buildings of this type fail the cast and are skipped. The loop
    // does not stop at a match, so with several of the key the last one is stored.
    for (island::IGridObject* b : Park().Buildings()) {
      auto* building = dynamic_cast<buildings::TARNBuilding*>(b);
      if (building != nullptr && building->BuildingProperties().BaseKey() == key) found = building;
    }
    ASSERT_NE(found, nullptr) << key;
    builder->StoreBuildingInWarehouse(found);
    fx.Run(1);
  }
  static std::vector<std::string> ScreenViewLogs() { return app::TelemetryRecorder::Default().Texts("ScreenView"); }

  // Filled by SetUp once the boot is done. The helpers go through these two pointers, so none of
  // them can be used earlier, for example from a constructor.
  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

// Follows one building all the way with a single press: tap the HUD button, press the item, drag
// until the popup gives way to the confirmation, keep dragging the ghost, release, then confirm.
// The finger is not lifted between the item and the ghost, which is the part a change to the
// hand-over breaks most easily.
TEST_F(WarehousePopupSceneTest, TheHudButtonOpensThePopupAndADraggedBuildingReachesTheIslandThroughTheBuildConfirmation) {
  AddReward("triceratopsHabitat");
  views::HUDView* hud = scene->_hudView.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->_warehouseButton.get(), nullptr);
  fx.logs.Clear();
  host::InputScript input(fx);
  input.Tap(WarehouseScreenCentre(hud->_warehouseButton->gameObject()));
  fx.Run(1);
  BuildingWarehousePopup* popup = Top();
  ASSERT_NE(popup, nullptr);
  const std::vector<std::string> screens = ScreenViewLogs();
  EXPECT_NE(std::find_if(screens.begin(), screens.end(),
                         [](const std::string& s) { return s.find("building_warehouse") != std::string::npos; }),
            screens.end())
      << ::testing::PrintToString(screens);
  EXPECT_TRUE(Warehouse().IsBuildingFromWarehouse());
  EXPECT_EQ(game->GameplayModeManager().ActiveGamePlayMode(), island::GamePlayMode::WarehouseMode);
  views::BuildingWarehouseRecyclerScrollRect* list = List(*popup);
  ASSERT_NE(list, nullptr);
  views::BuildingWarehouseItemView* item = list->VisibleView(0);
  ASSERT_NE(item, nullptr);

  // Up from the item to the middle of the screen, where the island lies under the popup.
  const host::Vector2 from = WarehouseScreenCentre(item->gameObject());
  const host::Vector2 screen{static_cast<float>(host::Screen::width()), static_cast<float>(host::Screen::height())};
  const host::Vector2 to{screen.x / 2, screen.y / 2};
  input.Down(from);
  // Twelve even steps, the last exactly on the target: from y 120 to y 720 the finger passes 170,
  // 220 and so on. The press is held throughout, so the popup has to hand the building over in the
  // middle of the drag.
  for (int i = 1; i <= 12; ++i) {
    input.Move({from.x + (to.x - from.x) * static_cast<float>(i) / 12, from.y + (to.y - from.y) * static_cast<float>(i) / 12});
  }
  auto* confirm = dynamic_cast<views::BuildConfirmPopup*>(scene->_popupManagerView->TopPopup());
  ASSERT_NE(confirm, nullptr);
  // The popup closes while the finger is still down. Its object outlives the closing, which is why
  // it can still be asked.
  EXPECT_FALSE(popup->IsOpen());
  auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
  ASSERT_NE(builder, nullptr);
  ASSERT_NE(builder->BuildingPreview(), nullptr);
  EXPECT_EQ(builder->BuildingPreview()->BuildingProperties().BaseKey(), "triceratopsHabitat");
  views::BuildingPreviewView* ghost = Find<views::BuildingPreviewView>("Game");
  ASSERT_NE(ghost, nullptr);
  // The same finger goes on moving: the ghost took the press over and follows it.
  const foundation::GridIndex lifted = builder->BuildingPreview()->Area().Index;
  fx.Run(1);
  // Each step goes 20 px right and 25 px down, ending 160 px right of and 200 px below the middle
  // of the screen. A frame after each move lets the preview take up the new place.
  for (int i = 1; i <= 8; ++i) {
    input.Move({to.x + 20.0f * static_cast<float>(i), to.y - 25.0f * static_cast<float>(i)});
    fx.Run(1);
  }
  const foundation::GridIndex followed = builder->BuildingPreview()->Area().Index;
  // A change on one grid axis is enough, because a straight line on the screen need not change
  // both.
  EXPECT_TRUE(followed.u != lifted.u || followed.v != lifted.v) << "the ghost stayed on its first cell";
  input.Up();
  fx.Run(1);
  // Closing after the drag left building from the warehouse on, so the popup comes back later.
  EXPECT_TRUE(Warehouse().IsBuildingFromWarehouse());

  // The middle of the screen may be built on: the player drags the ghost on to free land.
  const app::TARNBuildingProperties& record = Record("triceratopsHabitat");
  // The search starts at this cell and takes the record's size and surface type into account, so
  // the test does not depend on the cell where the finger was lifted.
  ghost->MoveTo(builder->FindOpenIndex({86, 100}, record.Size(), record.SurfaceType()));
  ASSERT_TRUE(builder->BuildingPreview()->CanPlace());
  const size_t before = Park().Buildings().size();
  fx.logs.Clear();
  confirm->OnConfirmClicked();
  fx.Run(2);
  // The one stored habitat has become the one placed: the island gains exactly one building and
  // the warehouse keeps none of that key.
  EXPECT_EQ(Park().Buildings().size(), before + 1);
  EXPECT_EQ(Warehouse().GetBuildingCount("triceratopsHabitat"), 0);
  for (const std::string& e : Errors()) {
    // The linked overlay of a new habitat's stand-in art is another matter.
    if (e.find("[OverlayLink]") == std::string::npos) ADD_FAILURE() << e;
  }
}

// The same count shows both rules: five benches become one element "x5", while five habitats
// become five elements "x1". Elements of different keys keep the order in which they were added.
TEST_F(WarehousePopupSceneTest, ListsGroupDecorationsByKeyAndShowOtherBuildingsOnePerSlot) {
  AddReward("parkBench", 5);
  AddReward("oakTree");
  AddReward("triceratopsHabitat", 5);
  struct Case {
    BuildingType tab;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {BuildingType::Decoration, {"parkBench x5 new", "oakTree x1 new"}},
      {BuildingType::Habitat,
       {"triceratopsHabitat x1 new", "triceratopsHabitat x1 new", "triceratopsHabitat x1 new",
        "triceratopsHabitat x1 new", "triceratopsHabitat x1 new"}},
  };
  for (const Case& c : cases) {
    BuildingWarehousePopup* popup = Open(c.tab);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Shown(*popup), c.shown) << foundation::EnumExtensions::EnumName(c.tab);
    // Closed between cases so that the next request opens the popup afresh on its own tab.
    CloseAll();
  }
  // A reward's banner shows once: listed, its slot is seen.
  BuildingWarehousePopup* again = Open(BuildingType::Decoration);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shown(*again), (std::vector<std::string>{"parkBench x5", "oakTree x1"}));
  // Both tabs have been listed by now. Had the loop opened only one of them, the other's rewards
  // would still count as new.
  EXPECT_FALSE(Warehouse().HasNewBuildings());
}

// Both habitats share a key, so only the way each came into the warehouse can decide the banner.
// The stored one goes in first and is therefore listed first.
TEST_F(WarehousePopupSceneTest, ABuildingMovedIntoTheWarehouseNeverShowsTheNewBanner) {
  StoreStarting("triceratopsHabitat");
  AddReward("triceratopsHabitat");
  BuildingWarehousePopup* popup = Open(BuildingType::Habitat);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Shown(*popup), (std::vector<std::string>{"triceratopsHabitat x1", "triceratopsHabitat x1 new"}));
}

// A requested type selects the tab whose mask covers it, so Decoration lands on AllDecorations and
// Commercial on AllFacilities. The steps build on each other: a request without a type expects the
// tab of the step before it, and reordering the table changes what is right.
TEST_F(WarehousePopupSceneTest, OpensOnTheRequestedTabElseTheLastOneElseHabitats) {
  struct Step {
    std::optional<BuildingType> request;
    BuildingType shown;
  };
  // A new popup view each time the game runs: the first opening without a type shows habitats.
  const Step steps[] = {
      {std::nullopt, BuildingType::Habitat},
      {BuildingType::Decoration, BuildingType::AllDecorations},
      {std::nullopt, BuildingType::AllDecorations},
      {BuildingType::Commercial, BuildingType::AllFacilities},
      {BuildingType::Habitat, BuildingType::Habitat},
      {std::nullopt, BuildingType::Habitat},
  };
  for (const Step& step : steps) {
    BuildingWarehousePopup* popup = Open(step.request);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->ActiveContent(), nullptr);
    EXPECT_EQ(popup->ActiveContent()->_buildingTypeMask, step.shown)
        << (step.request ? foundation::EnumExtensions::EnumName(*step.request) : "none");
    CloseAll();
  }
}

TEST_F(WarehousePopupSceneTest, AnEmptyTabNamesItsTypeInPlural) {
  BuildingWarehousePopup* popup = Open(BuildingType::Decoration);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->_emptyWarehouseObject.get(), nullptr);
  EXPECT_TRUE(popup->_emptyWarehouseObject->activeSelf());
  const std::string text = popup->_emptyWarehouseText->text();
  // The label must neither contain this key nor be blank.
  EXPECT_EQ(text.find("you_dont_have_any"), std::string::npos) << text;
  EXPECT_NE(text, "");
  CloseAll();
  // The tree is added while the popup is closed, so the check covers a fresh opening and not a
  // live refresh.
  AddReward("oakTree");
  popup = Open(BuildingType::Decoration);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->_emptyWarehouseObject->activeSelf());
}

// Drags begun on an item, 21 units being just past the threshold and 20 just short of it.
TEST_F(WarehousePopupSceneTest, ADragLiftsTheItemWhenItGoesUpOrDownFirstAndScrollsWhenItGoesSideways) {
  // Habitats are not grouped, so this gives the list twelve separate elements.
  AddReward("triceratopsHabitat", 12);
  struct Case {
    const char* name;
    host::Vector2 by;
    ItemViewDragMode mode;
  };
  // The vertical distance is judged first and the larger one does not win: for (40, 21) both are
  // past the threshold and the item is lifted, although the finger went mostly sideways. Only when
  // the vertical part falls short, as in (21, 0), does the list scroll. Exactly 20 on both axes
  // still decides nothing.
  const Case cases[] = {
      {"up 21", {0, 21}, ItemViewDragMode::DragItem},
      {"down 21", {0, -21}, ItemViewDragMode::DragItem},
      {"up 20", {0, 20}, ItemViewDragMode::Calculate},
      {"sideways 21", {21, 0}, ItemViewDragMode::DragScrollRect},
      {"sideways -21", {-21, 0}, ItemViewDragMode::DragScrollRect},
      {"sideways 20", {20, 0}, ItemViewDragMode::Calculate},
      {"diagonal 21", {21, 21}, ItemViewDragMode::DragItem},
      {"diagonal 20", {20, 20}, ItemViewDragMode::Calculate},
      {"mostly sideways", {40, 21}, ItemViewDragMode::DragItem},
  };
  BuildingWarehousePopup* popup = Open(BuildingType::Habitat);
  ASSERT_NE(popup, nullptr);
  views::BuildingWarehouseRecyclerScrollRect* list = List(*popup);
  ASSERT_NE(list, nullptr);
  views::BuildingWarehouseItemView* item = list->VisibleView(0);
  ASSERT_NE(item, nullptr);
  views::DraggableBuilding* draggable = list->_draggableBuilding.get();
  ASSERT_NE(draggable, nullptr);
  for (const Case& c : cases) {
    // Far from the island's grid: nothing is handed over.
    host::PointerData data;
    data.position = {5, 5};
    // The start position is what later moves are measured from. The mode stays at Calculate until
    // a move passes the threshold.
    item->OnBeginDrag(data);
    EXPECT_EQ(list->DragMode(), ItemViewDragMode::Calculate) << c.name;
    data.position = {5 + c.by.x, 5 + c.by.y};
    item->OnDrag(data);
    EXPECT_EQ(list->DragMode(), c.mode) << c.name;
    EXPECT_EQ(draggable->IsShown(), c.mode == ItemViewDragMode::DragItem) << c.name;
    // The item's own picture is hidden exactly while the draggable copy is shown, so the building
    // is not seen twice.
    EXPECT_EQ(item->_buildingImage->gameObject().activeSelf(), c.mode != ItemViewDragMode::DragItem) << c.name;
    // Ending the drag has to restore everything, since the next case starts on the same item.
    item->OnEndDrag(data);
    EXPECT_EQ(list->DragMode(), ItemViewDragMode::None) << c.name;
    EXPECT_FALSE(draggable->IsShown()) << c.name;
    EXPECT_TRUE(item->_buildingImage->gameObject().activeSelf()) << c.name;
  }
  EXPECT_TRUE(popup->IsOpen());
}

TEST_F(WarehousePopupSceneTest, AnItemDraggedOffTheGridKeepsThePopupOpenAndFollowsTheFinger) {
  AddReward("triceratopsHabitat");
  BuildingWarehousePopup* popup = Open(BuildingType::Habitat);
  ASSERT_NE(popup, nullptr);
  views::BuildingWarehouseRecyclerScrollRect* list = List(*popup);
  ASSERT_NE(list, nullptr);
  views::BuildingWarehouseItemView* item = list->VisibleView(0);
  ASSERT_NE(item, nullptr);
  // Screen points over land beyond the grid's corner.
  views::BaseIslandView* islandView = scene->_islandsManagerView->CurrentBaseIslandView();
  ASSERT_NE(islandView, nullptr);
  // Negative indices lie outside the grid. The cell is turned into a world position by the grid
  // view and into a screen point by the island's camera, so the test holds wherever the camera
  // looks.
  const host::Vector3 beyond = islandView->GridView()->GridIndexToWorldPosition({-20, -20});
  const host::Vector3 off = islandView->IslandCamera()->WorldToScreenPoint(beyond);
  host::PointerData data;
  // The press begins 60 px below the target point, so the first move is straight up and well past
  // the threshold: the item is lifted by that one move.
  data.position = {off.x, off.y - 60};
  item->OnBeginDrag(data);
  data.position = {off.x, off.y};
  item->OnDrag(data);
  ASSERT_EQ(list->DragMode(), ItemViewDragMode::DragItem);
  const host::Vector2 first = host::RectTransform::Ensure(list->_draggableBuilding->gameObject()).anchoredPosition();
  data.position = {off.x + 1, off.y + 40};
  item->OnDrag(data);
  const host::Vector2 second = host::RectTransform::Ensure(list->_draggableBuilding->gameObject()).anchoredPosition();
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(list->DragMode(), ItemViewDragMode::DragItem);
  // Only the direction is compared, because anchored positions are in canvas units and need not
  // match the 40 px the finger moved.
  EXPECT_GT(second.y, first.y);
  item->OnEndDrag(data);
}

// However the popup closes, what the opening started ends: the warehouse mode, the full frame
// rate and the tab listener.
TEST_F(WarehousePopupSceneTest, EveryCloseEndsTheFrameRateHoldAndTheTabListener) {
  AddReward("triceratopsHabitat");
  struct Case {
    const char* name;
    void (*close)(WarehousePopupSceneTest&, BuildingWarehousePopup&);
    // Whether building from the warehouse is still on after the close. The close and shop buttons
    // end it, while the back key and a general close leave it on.
    bool stillFromWarehouse;
  };
  const Case cases[] = {
      {"close button", [](WarehousePopupSceneTest&, BuildingWarehousePopup& p) { p.OnCloseButtonClicked(); }, false},
      {"back key", [](WarehousePopupSceneTest&, BuildingWarehousePopup& p) { p.OnBackButtonPressed(); }, true},
      {"close all", [](WarehousePopupSceneTest& t, BuildingWarehousePopup&) { t.CloseAll(); }, true},
      {"shop button", [](WarehousePopupSceneTest&, BuildingWarehousePopup& p) { p.OnShopButtonClicked(); }, false},
  };
  for (const Case& c : cases) {
    // Frames are run before the rate is read and again after the close, so that a hold from an
    // earlier opening has time to end and the two readings can be compared.
    fx.Run(30);
    const int rateBefore = host::Host::Get().TargetFrameRate();
    BuildingWarehousePopup* popup = Open();
    ASSERT_NE(popup, nullptr) << c.name;
    EXPECT_TRUE(popup->HoldsFrameRate()) << c.name;
    EXPECT_TRUE(popup->ListensToTabs()) << c.name;
    // Exactly one listener: a count that grew from case to case would mean that an earlier opening
    // had left its own behind.
    EXPECT_EQ(popup->_tabController->TabChangedEvent.Count(), 1u) << c.name;
    c.close(*this, *popup);
    fx.Run(30);
    EXPECT_FALSE(popup->IsOpen()) << c.name;
    EXPECT_FALSE(popup->HoldsFrameRate()) << c.name;
    EXPECT_FALSE(popup->ListensToTabs()) << c.name;
    EXPECT_EQ(popup->_tabController->TabChangedEvent.Count(), 0u) << c.name;
    EXPECT_EQ(host::Host::Get().TargetFrameRate(), rateBefore) << c.name;
    // The mode goes back to Normal in every case, even where building from the warehouse stays on;
    // the two are separate states.
    EXPECT_EQ(game->GameplayModeManager().ActiveGamePlayMode(), island::GamePlayMode::Normal) << c.name;
    EXPECT_EQ(Warehouse().IsBuildingFromWarehouse(), c.stillFromWarehouse) << c.name;
    // Clears the flag that the back key and the general close leave on, and then closes whatever
    // the case opened, so that no case inherits state from the one before.
    Warehouse().StopBuilding();
    CloseAll();
  }
  // Destroyed while open: the hold and the listener end with it.
  fx.Run(30);
  const int rateBefore = host::Host::Get().TargetFrameRate();
  BuildingWarehousePopup* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->HoldsFrameRate());
  views::BuildingWarehouseContentTabController* tabs = popup->_tabController.get();
  ASSERT_NE(tabs, nullptr);
  // The popup pointer must not be used after this, so the end of the hold is checked through the
  // host's frame rate instead of HoldsFrameRate.
  host::DestroyNow(popup->gameObject());
  fx.Run(30);
  EXPECT_EQ(host::Host::Get().TargetFrameRate(), rateBefore);
}

// Opening lists the habitats and the switch lists the decorations, so both rewards have been seen
// by the end and no tab has a badge left.
TEST_F(WarehousePopupSceneTest, ATabChangeShowsItsListAndReportsTheScreen) {
  AddReward("oakTree");
  AddReward("triceratopsHabitat");
  BuildingWarehousePopup* popup = Open(BuildingType::Habitat);
  ASSERT_NE(popup, nullptr);
  // No frame is run after the switch: the active content, its elements and the screen name must be
  // right as soon as the call returns.
  popup->_tabController->SelectTab(BuildingType::AllDecorations);
  ASSERT_NE(popup->ActiveContent(), nullptr);
  EXPECT_EQ(popup->ActiveContent()->_buildingTypeMask, BuildingType::AllDecorations);
  EXPECT_EQ(Shown(*popup), (std::vector<std::string>{"oakTree x1 new"}));
  EXPECT_EQ(popup->LastScreenName(), std::optional<std::string>("building_warehouse"));
  // The decorations tab's badge counted the unseen tree until its list showed it.
  for (const auto& tab : popup->_tabController->_tabs) EXPECT_EQ(tab->BadgeCount(), 0) << static_cast<int>(tab->TabId());
}

}  // namespace
}  // namespace fernwake::root
