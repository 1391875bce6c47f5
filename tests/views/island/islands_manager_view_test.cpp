/*
 * Drives the islands view through loads, unloads, switches and interruptions, and checks the order
 * and the frame of what it tells. The tests build a manager, then a view over it, initialize the
 * view and step frames. The fixture's log collects view events, spinner calls and notes, each
 * headed by its frame, while logs captures the errors. Both span a whole test, so tests that loop
 * over cases clear what they compare for each round. Island changes reach the view through the
 * manager or, for an island the manager does not hold, by calling OnIslandChanged directly.
 */
#include "views/island/islands_manager_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/input/raycaster2d.h"
#include "views/island/islands_view_fixture.h"

namespace fernwake::views::testing {
namespace {

using foundation::IslandId;

enum class Act { Initialize, Close, Open, SwitchToOther, Frames };

// One action of a sequence; frames is read only for Act::Frames and stays 0 for the others.
struct Step {
  Act act;
  int frames = 0;
};

// The steps to run and the full log expected of them, compared line by line, so an extra or
// misplaced event fails as well as a lacking one.
struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  // What the view told, each line headed by its frame.
  std::vector<std::string> told;
  bool showsAtEnd;
};

// Makes gtest print the case's name where it would otherwise print the struct's bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class IslandsViewSequenceTest : public IslandsViewTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(IslandsViewSequenceTest, EventsFrameEndsAndSpinnerCalls) {
  const SequenceCase& c = GetParam();
  MakeManager(island::testing::TwoBlockSetup());
  MakeView();
  // Goes before the views, as the game's islands go before the scene at quit.
  std::unique_ptr<island::Island> other;
  for (const Step& step : c.steps) {
    switch (step.act) {
      case Act::Initialize: InitializeView(); break;
      case Act::Close: manager->CloseCurrentIsland(); break;
      case Act::Open: manager->OpenIsland(IslandId::Island01); break;
      case Act::SwitchToOther:
        other = OtherIsland();
        // The manager is not told of this island: the view gets it directly and has to drop the
        // old view on that word alone.
        view->OnIslandChanged(other.get());
        break;
      case Act::Frames: Frames(step.frames); break;
    }
  }
  EXPECT_EQ(log, c.told);
  EXPECT_FALSE(view->IsLoading());
  EXPECT_EQ(view->CurrentIslandView() != nullptr, c.showsAtEnd);
  // Counts the objects in the scene as well as asking the view, so an old island view left behind
  // after a switch or a close is noticed.
  EXPECT_EQ(IslandViewObjects(), c.showsAtEnd ? 1 : 0);
  EXPECT_TRUE(popups::SpinnerManager::SpinRequesters().empty());
  // (A second island of the same setup outside the manager corrects the island counters.)
  for (const std::string& error : logs.Texts(host::LogLevel::Error))
    EXPECT_TRUE(other != nullptr && error.ends_with("value is incorrect. Correcting...")) << error;
}

// The numbers follow from a load that takes three frames: begun at 0 it finishes at 3, begun at 4
// at 7, begun at 6 at 9. A close removes the view in the frame it is asked for and shows no
// spinner. On a switch the old view goes in frame 4 and the new one appears in frame 5, still
// within the three frames. The prefix is left empty, and the names become parts of test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    , IslandsViewSequenceTest,
    ::testing::Values(
        SequenceCase{"InitialisingWithAnIslandLoadsItAtOnce",
                     {{Act::Initialize}, {Act::Frames, 4}},
                     {"0 spinner shown", "0 view shown", "0 started Island01", "3 spinner hidden", "3 finished Island01"},
                     true},
        SequenceCase{"NoIslandIdleRunsOnlyTheDestroyRoutine",
                     {{Act::Initialize}, {Act::Frames, 4}, {Act::Close}, {Act::Frames, 3}},
                     {"0 spinner shown", "0 view shown", "0 started Island01", "3 spinner hidden", "3 finished Island01",
                      "4 view gone"},
                     false},
        SequenceCase{"SwitchingDestroysTheOldViewBeforeMakingTheNew",
                     {{Act::Initialize}, {Act::Frames, 4}, {Act::SwitchToOther}, {Act::Frames, 5}},
                     {"0 spinner shown", "0 view shown", "0 started Island01", "3 spinner hidden", "3 finished Island01",
                      "4 spinner shown", "4 view gone", "4 started Island01", "5 view shown", "7 spinner hidden",
                      "7 finished Island01"},
                     true},
        SequenceCase{"ClosedAndOpenedAgain",
                     {{Act::Initialize}, {Act::Frames, 4}, {Act::Close}, {Act::Frames, 2}, {Act::Open}, {Act::Frames, 4}},
                     {"0 spinner shown", "0 view shown", "0 started Island01", "3 spinner hidden", "3 finished Island01",
                      "4 view gone", "6 spinner shown", "6 view shown", "6 started Island01", "9 spinner hidden",
                      "9 finished Island01"},
                     true}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// A change during a load or unload is logged and remembered; once the routine ends the view follows
// the manager's island, and a change that was undone meanwhile loads nothing again.
TEST_F(IslandsViewTest, AChangeDuringLoadingEndsOnTheModelsIsland) {
  struct Case {
    const char* name;
    std::vector<Act> duringLoad;
    bool showsAtEnd;
    // How many loads may start in all. Closing and reopening must not raise it above 1, because
    // the island wanted at the end is the one already loaded.
    int loads;
  };
  const Case cases[] = {
      {"closed while loading", {Act::Close}, false, 1},
      {"closed and opened again while loading", {Act::Close, Act::Open}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a manager and a view of its own, but the log, the frame counter and the
    // captured errors belong to the fixture and would carry over from the case before.
    MakeManager(island::testing::TwoBlockSetup());
    MakeView();
    log.clear();
    frame = 0;
    logs.Clear();
    InitializeView();
    // No frame runs between initializing and these changes, so every one of them arrives while the
    // load is still under way.
    for (Act act : c.duringLoad) {
      if (act == Act::Close) manager->CloseCurrentIsland();
      if (act == Act::Open) manager->OpenIsland(IslandId::Island01);
    }
    // One error for each change: one when closed, two when closed and opened again.
    EXPECT_EQ(logs.Texts(host::LogLevel::Error).size(), c.duringLoad.size());
    EXPECT_TRUE(logs.Contains(host::LogLevel::Error, IslandsManagerView::LoadingWhileLoadingError));
    // Leaves room for the three frames of the load and for the unload that follows it in the first
    // case.
    Frames(10);
    EXPECT_FALSE(view->IsLoading());
    EXPECT_EQ(manager->CurrentIsland() != nullptr, c.showsAtEnd);
    EXPECT_EQ(view->CurrentIslandView() != nullptr, c.showsAtEnd);
    IslandView* shown = ShownIslandView();
    if (shown != nullptr) {
      EXPECT_EQ(shown->Island(), manager->CurrentIsland());
    }
    // The frame number at the head of the line is left out of the comparison; only the number of
    // starts counts here.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.ends_with("started Island01"); }),
              c.loads);
    EXPECT_EQ(IslandViewObjects(), c.showsAtEnd ? 1 : 0);
    EXPECT_TRUE(popups::SpinnerManager::SpinRequesters().empty());
    // The view goes before the next round makes a new manager, and the pointer is cleared because
    // its object is gone.
    host::DestroyNow(*viewObject);
    viewObject = nullptr;
  }
}

// A load cut short by disabling or destroying the view takes the native spinner down with it.
TEST_F(IslandsViewTest, AViewStoppedMidLoadLeavesNoSpinner) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "disabled");
    MakeManager(island::testing::TwoBlockSetup());
    MakeView();
    log.clear();
    frame = 0;
    InitializeView();
    // One frame into a load of three: the two checks below make sure it really is stopped midway
    // and has a spinner to take down.
    Frames(1);
    ASSERT_TRUE(view->IsLoading());
    ASSERT_EQ(popups::SpinnerManager::SpinRequesters().size(), 1u);
    if (destroy) {
      host::DestroyNow(*viewObject);
      viewObject = nullptr;
    } else {
      view->SetEnabled(false);
    }
    // Looked at before another frame runs, so the spinner has to go within the disabling or
    // destroying itself, not in a later update.
    EXPECT_TRUE(popups::SpinnerManager::SpinRequesters().empty());
    EXPECT_EQ(log.back(), "1 spinner hidden");
    Frames(5);
    // Five more frames would be enough for the load to finish had it gone on; a second hide would
    // show that the stopped routine was still running.
    EXPECT_EQ(std::count(log.begin(), log.end(), "1 spinner hidden"), 1);
    // Only the disabled view is still there; the destroyed one has already been cleared above.
    if (viewObject != nullptr) {
      host::DestroyNow(*viewObject);
      viewObject = nullptr;
    }
  }
}

// An island that is not the playable kind.
class OtherKindOfIsland final : public island::BaseIsland {
 public:
  using BaseIsland::BaseIsland;
  island::IslandRoadPreview* GetPreviewRoad(foundation::GridIndex) const override { return nullptr; }
};

TEST_F(IslandsViewTest, AnIslandOfAnUnknownKindIsLoggedAndNotLoaded) {
  MakeManager(island::testing::TwoBlockSetup());
  // Closed before the view is made, so that initializing loads nothing and whatever appears in the
  // log could come only from the unknown island.
  manager->CloseCurrentIsland();
  MakeView();
  InitializeView();
  OtherKindOfIsland other(world->setup);
  view->OnIslandChanged(&other);
  Frames(4);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(view->IsLoading());
  EXPECT_EQ(view->CurrentIslandView(), nullptr);
  EXPECT_EQ(IslandViewObjects(), 0);
  // The whole list is compared, so no other error may appear. The message ends with the full type
  // name, namespaces included: renaming or moving the class changes the expected text.
  EXPECT_EQ(logs.Texts(host::LogLevel::Error),
            std::vector<std::string>{std::string(IslandsManagerView::UnknownIslandError) +
                                     "fernwake::views::testing::(anonymous namespace)::OtherKindOfIsland"});
}

// The island view made from the template shows the island's objects on its grid view, in their
// sorting orders, and follows objects added later.
TEST_F(IslandsViewTest, TheLoadedIslandViewShowsTheIslandsObjects) {
  MakeManager(island::testing::TwoBlockSetup({{"bench", {3, 3}, false}, {"longBench", {6, 3}, true}, {"Path", {4, 4}, false}}));
  MakeView();
  InitializeView();
  // Exactly the length of a load, so the island view is complete from here on.
  Frames(3);
  IslandView* shown = ShownIslandView();
  ASSERT_NE(shown, nullptr);
  island::Island* current = manager->CurrentIsland();
  EXPECT_EQ(shown->Island(), current);
  EXPECT_EQ(objectViews.dependenciesMade, 1);
  IslandIsometricGridView* grid = shown->IslandGridView();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(shown->GridView(), grid);
  // One view for each building and road, and none besides.
  EXPECT_EQ(grid->GridObjectViews().size(), current->Buildings().size() + current->Roads().size());
  for (island::IGridObject* object : current->Buildings()) {
    GridObjectView* objectView = grid->GetGridObjectView(object);
    ASSERT_NE(objectView, nullptr) << object->BaseKey();
    host::SpriteRendererComponent* sprite = objectView->SpriteRenderer();
    ASSERT_NE(sprite, nullptr);
    const foundation::GridArea area = object->Area();
    EXPECT_EQ(sprite->sortingOrder, GridObjectBaseView::GetSortingOrder(foundation::GridPoint(area.Index), area.Size));
    // A flipped object is drawn mirrored, by a negative x scale on its renderer group.
    EXPECT_EQ(objectView->RendererGroup()->gameObject().transform().localScale().x < 0, object->IsFlipped());
  }
  EXPECT_EQ(shown->_overlayManager->Flags(), app::InputHandlerFlags::IslandOverlay);

  // The colouring follows the grid the grid view was bound to before it: open ground is tinted,
  // the ground under an object is clear, also under one placed later.
  GridColorManager* colors = shown->GetGridColorManager();
  GridOverlay* overlay = shown->GetGridOverlay();
  ASSERT_NE(colors, nullptr);
  ASSERT_NE(overlay, nullptr);
  // Held by reference, so the reading after the later placement sees the texture as it is then.
  const host::Texture& cells = *overlay->CellColorsTexture();
  const auto clear = static_cast<host::Color32>(GridOverlay::TransparentColor);
  EXPECT_EQ(cells.GetPixel(3, 3), clear) << "under the bench";
  // The same cell is read again once the bench stands on it. Without this first reading the later
  // check would also pass for a cell that had been clear all along.
  EXPECT_NE(cells.GetPixel(1, 6), clear) << "open ground";
  std::unique_ptr<island::IslandBuilding> bench = factory.DeserializeBuilding(
      {}, Record("bench"), {10, 5}, foundation::BuildingObtainSource::Initial);
  // The plain pointer is taken first, because PlaceBuilding is given the unique_ptr itself and may
  // leave it empty. The bench is made with cell (10, 5) but placed at (1, 6), and it is the
  // placement that counts for the colouring.
  island::IslandBuilding* placed = bench.get();
  ASSERT_TRUE(current->PlaceBuilding(bench, {1, 6}, false));
  EXPECT_NE(grid->GetGridObjectView(placed), nullptr);
  EXPECT_EQ(cells.GetPixel(1, 6), clear) << "under the bench placed later";
  // The road editing view takes taps before the expansion and grid views.
  ASSERT_NE(shown->GetRoadBuilderView(), nullptr);
  EXPECT_EQ(shown->GetRoadBuilderView()->Priority(), island::IslandPointerHandlerPriority::RoadBuilder);

  // The scene loader switches the island's pointer input off before it leaves the scene.
  host::Raycaster2D* raycaster = shown->IslandInput()->IslandRaycaster();
  ASSERT_NE(raycaster, nullptr);
  view->DisableCurrentIslandPointerInput();
  EXPECT_FALSE(raycaster->enabled());
}

// Notes each time it hears of a loaded island view.
class LoadedViewStyles final : public island::IZooEntranceStylesManager {
 public:
  explicit LoadedViewStyles(std::function<void()> heard) : _heard(std::move(heard)) {}
  void PreviewZooEntranceStyle(foundation::ZooEntranceStyleType) override {}
  void ApplyZooEntranceStyle(island::IZooEntranceStyle&) override {}
  void ReturnToActiveStyle() override {}
  void OnIslandViewLoaded() override { _heard(); }

 private:
  std::function<void()> _heard;
};

TEST_F(IslandsViewTest, TheEntranceStylesHearOfEveryLoadedIslandViewOnceItHasFinished) {
  MakeManager(island::testing::TwoBlockSetup());
  MakeView();
  // Writes into the same log as the view's events, which is what lets the test compare their
  // order.
  LoadedViewStyles styles([this] { Note("styles told"); });
  // Called directly because the styles manager has to be handed over as the last argument.
  view->Initialize(*manager, timing, nullptr, nullptr, popups, nullptr, nullptr, *world->gameState, &objectViews,
                   &styles);
  Frames(10);
  manager->CloseCurrentIsland();
  Frames(10);
  manager->OpenIsland(IslandId::Island01);
  Frames(10);
  std::vector<std::string> heard;
  for (const std::string& line : log) {
    // Cuts the frame number off: "3 finished Island01" becomes "finished Island01". Spinner and
    // start lines are then dropped, so the test rests on the order of events and not on their
    // frames.
    const std::string what = line.substr(line.find(' ') + 1);
    if (what == "styles told" || what.starts_with("finished") || what == "view gone") heard.push_back(what);
  }
  // The styles are told after each finish, the second load included, and closing the island tells
  // them nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"finished Island01", "styles told", "view gone", "finished Island01",
                                             "styles told"}));
}

}  // namespace
}  // namespace fernwake::views::testing
