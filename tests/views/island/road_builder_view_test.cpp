#include "views/island/road_builder_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/testing/headless_host.h"
#include "island/input/input_disable_request_handler.h"
#include "island/model/island_fixture.h"
#include "ui/audio/effect_sounds.h"
#include "views/island/island_view_fixture.h"

namespace fernwake::views {
namespace {

using foundation::GridIndex;
using foundation::RoadType;

std::string RoadViewRecord(const std::string& type) {
  return type + ".type = road\n" + type + ".blocksX = 1\n" + type + ".blocksY = 1\n" + type + ".surface = Grass\n" +
         type + ".roadType = " + type + "\n" + type + ".interactionMask = " + type + "\n" + type + ".unlockLevel = 0\n";
}

// Every call a preview view gets, in the shared journal of its template.
struct PreviewJournal {
  std::vector<std::pair<GridIndex, bool>> destroyed;  // (cell, with particles)
  int made = 0;
};

class JournalRoadPreviewView final : public host::Behaviour, public IRoadPreviewView {
 public:
  void Initialize(island::IslandRoadPreview& preview, const IGridObjectViewDependencies&) override {
    index = preview.Area().Index;
  }
  GridIndex Index() const override { return index; }
  void SetColor(host::Color color) override { colors.push_back(static_cast<host::Color32>(color)); }
  void PlayPlaceAnimation(bool playAnimation) override { animations.push_back(playAnimation); }
  void DestroyRoadPreview(bool playParticles) override {
    journal->destroyed.emplace_back(index, playParticles);
    host::DestroyNow(gameObject());
  }

  GridIndex index;
  std::vector<host::Color32> colors;
  std::vector<bool> animations;
  PreviewJournal* journal = nullptr;
};

class JournalRoadPreviewTemplate final : public IRoadPreviewViewTemplate {
 public:
  IRoadPreviewView* Instantiate(host::GameObject& parent) override {
    auto& view = host::GameObject::Create("RoadPreview", &parent).Add<JournalRoadPreviewView>();
    view.journal = &journal;
    ++journal.made;
    return &view;
  }
  PreviewJournal journal;
};

// An island of 16 × 8 grass cells (the left block open) with Path, StonePath and the crossing of
// stone over path; the road editing view under a plain grid view.
class RoadBuilderViewTest : public island::testing::IslandTest {
 protected:
  void SetUp() override {
    Build(island::testing::TwoBlockSetup(), {},
          island::testing::IslandBalance() + RoadViewRecord("StonePath") + RoadViewRecord("StoneOverPath"));
    roads = &island->GetRoadBuilder();
    input.Initialize(&handler);
    dependencies.gridView = &gridView;
    gridView.Initialize(*island, nullptr, dependencies, objectViews, nullptr);
    view.SetRoadPreviewTemplate(&previews);
    view.Initialize(*roads, gridView, &input, &handler, dependencies);
  }
  void TearDown() override {
    if (host::GameObject* o = viewObject.get()) host::DestroyNow(*o);
    host::DestroyNow(gridView.gameObject());
    island.reset();
  }

  // A tap on the island at the grid point.
  bool Tap(foundation::GridPoint point) {
    host::PointerData tap;
    // Converting back adds (1, 1).
    tap.pointerCurrentRaycast.worldPosition = gridView.GridPointToWorldPosition({point.U - 1, point.V - 1});
    return view.HandlePointerClick(tap);
  }
  void Draw(RoadType type, GridIndex cell) {
    roads->BeginRoad(type);
    roads->PlaceRoad(cell);
  }
  JournalRoadPreviewView* ViewAt(GridIndex cell) const {
    for (IRoadPreviewView* shown : view.RoadPreviews())
      if (shown->Index() == cell) return dynamic_cast<JournalRoadPreviewView*>(shown);
    return nullptr;
  }

  island::RoadBuilder* roads = nullptr;
  ui::testing::EffectSounds sounds{ui::Clip::PlaceRoad, ui::Clip::Demolish};
  island::InputDisableRequestHandler& handler =
      host::GameObject::Create("InputDisableRequestHandler").Add<island::InputDisableRequestHandler>();
  island::IslandInput& input = host::GameObject::Create("IslandInput").Add<island::IslandInput>();
  IslandIsometricGridView& gridView = host::GameObject::Create("Grid").Add<IslandIsometricGridView>();
  testing::TestDependencies dependencies;
  testing::TestViewFactory objectViews;
  JournalRoadPreviewTemplate previews;
  RoadBuilderView& view = host::GameObject::Create("RoadBuilderView").Add<RoadBuilderView>();
  host::Ref<host::GameObject> viewObject{view.gameObject()};
};

TEST_F(RoadBuilderViewTest, TheModeFilesOneRequestAndLeavingItRemovesEveryPreviewView) {
  EXPECT_EQ(view.Priority(), island::IslandPointerHandlerPriority::RoadBuilder);
  EXPECT_TRUE(view.AllowWhileBlocked());
  EXPECT_TRUE(handler.OpenRequests().empty());

  roads->BeginRoad(RoadType::Path);
  ASSERT_EQ(handler.OpenRequests().size(), 1u);
  EXPECT_EQ(handler.OpenRequests()[0], app::InputDisableRequest(app::InputDisableRequestSource::RoadBuilder,
                                                                app::InputHandlerFlags(6)));
  EXPECT_TRUE(input.BlockPointerHandlers());
  roads->BeginRoad(RoadType::StonePath);  // a change of type files nothing more
  EXPECT_EQ(handler.OpenRequests().size(), 1u);

  Draw(RoadType::Path, {2, 2});
  Draw(RoadType::Path, {3, 2});
  ASSERT_EQ(view.RoadPreviews().size(), 2u);
  roads->CancelRoads();
  EXPECT_TRUE(handler.OpenRequests().empty());
  EXPECT_FALSE(input.BlockPointerHandlers());
  EXPECT_TRUE(view.RoadPreviews().empty());
  EXPECT_EQ(previews.journal.destroyed,
            (std::vector<std::pair<GridIndex, bool>>{{{2, 2}, false}, {{3, 2}, false}}));
}

TEST_F(RoadBuilderViewTest, TapsPlaceRoadOnTheTruncatedCellOnlyWhileTheModeIsOn) {
  host::PointerData data;
  EXPECT_FALSE(Tap({3.9f, 7.2f}));
  EXPECT_FALSE(view.HandlePointerDown(data));
  EXPECT_FALSE(view.HandleDrag(data));
  EXPECT_EQ(previews.journal.made, 0);

  roads->BeginRoad(RoadType::Path);
  EXPECT_TRUE(Tap({3.9f, 7.2f}));
  EXPECT_NE(roads->GetPreviewRoad({3, 7}), nullptr);
  ASSERT_NE(ViewAt({3, 7}), nullptr);
  // Presses, releases and drags are swallowed: dragging paints nothing.
  EXPECT_TRUE(view.HandlePointerDown(data));
  EXPECT_TRUE(view.HandlePointerUp(data));
  EXPECT_TRUE(view.HandleDrag(data));
  EXPECT_EQ(view.RoadPreviews().size(), 1u);
  // A tap off the grid goes to the builder, which ignores it.
  EXPECT_TRUE(Tap({-3.5f, 40}));
  EXPECT_EQ(view.RoadPreviews().size(), 1u);
}

TEST_F(RoadBuilderViewTest, PreviewViewsAreTintedAndSoundedByWhatTheyShow) {
  const host::Color32 blue = RoadBuilderView::PreviewColor;
  const host::Color32 red = RoadBuilderView::RemoveColor;

  // A new road: blue, the place sound, animated.
  Draw(RoadType::Path, {2, 2});
  JournalRoadPreviewView* road = ViewAt({2, 2});
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->colors, std::vector<host::Color32>{blue});
  EXPECT_EQ(road->animations, std::vector<bool>{true});
  EXPECT_EQ(sounds.Plays("PlaceRoad"), 1u);

  // Stone drawn over it updates the same view.
  Draw(RoadType::StonePath, {2, 2});
  EXPECT_EQ(ViewAt({2, 2}), road);
  EXPECT_EQ(road->colors, (std::vector<host::Color32>{blue, blue}));
  EXPECT_EQ(sounds.Plays("PlaceRoad"), 2u);
  EXPECT_EQ(previews.journal.made, 1);

  // Removing a laid road: red, the demolish sound, not animated; an update keeps its view.
  ASSERT_NE(island->PlaceRoad(*world->parts.properties.BuildingPropertiesList().GetRoadProperties(RoadType::Path), {5, 5}),
            nullptr);
  Draw(RoadType::None, {5, 5});
  JournalRoadPreviewView* removal = ViewAt({5, 5});
  ASSERT_NE(removal, nullptr);
  EXPECT_EQ(removal->colors, std::vector<host::Color32>{red});
  EXPECT_EQ(removal->animations, std::vector<bool>{false});
  EXPECT_EQ(sounds.Plays("Demolish"), 1u);
  roads->RoadPreviewUpdatedEvent.Raise({5, 5}, *roads->GetPreviewRoad({5, 5}));
  EXPECT_EQ(ViewAt({5, 5}), removal);
  EXPECT_EQ(removal->colors, (std::vector<host::Color32>{red, red}));
  EXPECT_EQ(sounds.Plays("Demolish"), 2u);

  // Drawing the same layer again takes the new road away: its view goes with particles.
  Draw(RoadType::Path, {3, 3});
  Draw(RoadType::Path, {3, 3});
  EXPECT_EQ(ViewAt({3, 3}), nullptr);
  EXPECT_EQ(previews.journal.destroyed.back(), (std::pair<GridIndex, bool>{{3, 3}, true}));
  EXPECT_EQ(sounds.Plays("Demolish"), 3u);

  // A removal for a cell without a view changes nothing.
  const size_t shown = view.RoadPreviews().size();
  roads->RoadPreviewRemovedEvent.Raise({9, 1}, *roads->GetPreviewRoad({5, 5}));
  EXPECT_EQ(view.RoadPreviews().size(), shown);
}

TEST_F(RoadBuilderViewTest, DestroyingTheViewWithdrawsItsRequestAndLeavesTheInput) {
  roads->BeginRoad(RoadType::Path);
  ASSERT_EQ(handler.OpenRequests().size(), 1u);
  host::DestroyNow(view.gameObject());
  EXPECT_TRUE(handler.OpenRequests().empty());
  host::PointerData tap;
  input.OnPointerClick(tap);  // no handler left to ask
  roads->CancelRoads();
}

TEST_F(RoadBuilderViewTest, TheIslandMayGoBeforeTheView) {
  Draw(RoadType::Path, {2, 2});
  ASSERT_EQ(handler.OpenRequests().size(), 1u);
  island.reset();
  EXPECT_FALSE(Tap({3.5f, 3.5f}));  // the mode went with the island
  host::DestroyNow(view.gameObject());
  EXPECT_TRUE(handler.OpenRequests().empty());
}

TEST(HoldAndLoopTest, RepeatsEverFasterWhileHeldAndOnlyOnce) {
  host::HeadlessHost fx{0.05f};
  host::GameObject& object = host::GameObject::Create("PlusButton");
  auto& hold = object.Add<HoldAndLoopBehaviour>();
  int runs = 0;
  hold.Initialize([&runs] { ++runs; });
  host::PointerData press;
  hold.OnPointerDown(press);
  EXPECT_EQ(runs, 1);
  hold.OnPointerDown(press);  // a second finger starts nothing more
  EXPECT_EQ(runs, 1);
  // Waits of 0.25 and 0.2 s: runs at 0.25 and 0.45 s, the next at 0.61 s.
  fx.Run(0.5);
  EXPECT_EQ(runs, 3);
  hold.OnPointerUp(press);
  fx.Run(1);
  EXPECT_EQ(runs, 3);

  // A delay of nothing still waits for the next frame.
  hold._initialHoldDelay = 0;
  runs = 0;
  hold.OnPointerDown(press);
  fx.Step(10);
  EXPECT_EQ(runs, 11);
  hold.OnPointerUp(press);
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::views
