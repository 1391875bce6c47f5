// Road views on a real island of real roads: the sprite each picks for its connections, the
// template error of a road type without sprites, taps, and the trash of a road tile.
#include "views/buildings/road_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "buildings/grid_tile_factory.h"
#include "buildings/park_fixture.h"
#include "host/input/pointer_data.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "island/island.h"
#include "views/buildings/grid_object_view_factory.h"
#include "shipped_building_art.h"

namespace fernwake::views {
namespace {

using foundation::Direction;
using foundation::GridIndex;

// Fixture that lays roads on its own island, not the one ParkTest uses, and lets a grid view
// create their views. Tests change the island through Lay or RemoveRoad and then read the result
// through ViewAt and SpriteAt, so each check covers the path from the island's change to the
// sprite drawn.
class RoadViewTest : public buildings::testing::ParkTest {
 protected:
  // The order matters: the base makes the world and dependencies used here, the factory must exist
  // before the island services that refer to it, and the art is loaded before the grid view is
  // initialised over the island.
  void SetUp() override {
    ParkTest::SetUp();
    dependencies->TrashManagerProperties = &world->parts.properties.TrashManagerProperties();
    roadFactory = std::make_unique<buildings::GridTileFactory>(*dependencies);
    island::IslandServices islandServices{world->parts.properties, *roadFactory, *world->gameState, *world->stats,
                                          *world->cranes, *world->requirements, steps, popups, timing, runner,
                                          nullptr, nullptr, nullptr, {}, {}};
    // The callback captures the fixture itself, so the island must not outlive it. It has to be
    // set before the services are moved into the island below.
    islandServices.random = [this] { return NextRandom(); };
    realIsland = std::make_unique<island::Island>(persistence::StorageDictionary{}, world->setup,
                                                  std::move(islandServices), unlocked);
    collections = testing::LoadShippedBuildingArt(store, templates);
    // Reports and the hidden-tiles switch are static state, so whatever an earlier test left there
    // is cleared before any view is made.
    RoadViewBase::ResetReportsForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
    gridObject = &host::GameObject::Create("IsometricGrid");
    gridView = &gridObject->Add<IslandIsometricGridView>();
    viewDependencies = objectViews.CreateDependencies(
        GridObjectViewServices{.timing = timing, .gridView = *gridView, .popupManager = popups, .gameState = *world->gameState});
    gridView->Initialize(*realIsland, nullptr, *viewDependencies, objectViews.ViewFactory(), nullptr);
    // Tests compare the whole list of logged errors, so messages from the setup are dropped last.
    logs.Clear();
  }
  // The views go before the island whose roads they show. Clearing the pointer makes a repeated
  // call skip the destruction.
  void DropBuildings() override {
    if (gridObject) host::DestroyNow(*gridObject);
    gridObject = nullptr;
    realIsland.reset();
    BuildingsAssetCollection::ResetForTesting();
    IsometricGridView::ResetTilesHiddenForTesting();
  }
  const app::RoadProperties& Path() { return static_cast<const app::RoadProperties&>(Tile("Path")); }
  // The cell must be one that accepts a road, because the returned reference is made from the
  // placed road.
  buildings::Road& Lay(GridIndex at) {
    island::IslandRoad* road = realIsland->PlaceRoad(Path(), at);
    EXPECT_NE(road, nullptr);
    return static_cast<buildings::Road&>(*road);
  }
  RoadView* ViewAt(GridIndex at) {
    return dynamic_cast<RoadView*>(gridView->GetGridObjectView(realIsland->GetRoad(at)));
  }
  // Keeps two failures apart: "no view" means the cell has no RoadView, "none" means the view
  // exists but its renderer holds no sprite.
  std::string SpriteAt(GridIndex at) {
    RoadView* view = ViewAt(at);
    if (view == nullptr) return "no view";
    const host::Sprite* sprite = view->Group()->SpriteRenderer()->sprite.get();
    return sprite != nullptr ? sprite->name : "none";
  }

  // Declared before the island so that it is destroyed after it: the island's services hold a
  // reference to this factory.
  std::unique_ptr<buildings::GridTileFactory> roadFactory;
  std::unique_ptr<island::Island> realIsland;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  GridObjectViews objectViews;
  std::unique_ptr<IGridObjectViewDependencies> viewDependencies;
  // Not owned through this pointer: DropBuildings destroys the object, and the gridView component
  // goes with it.
  host::GameObject* gridObject = nullptr;
  IslandIsometricGridView* gridView = nullptr;
};

// The sprite's name lists the connected sides in a fixed order, not the order of laying: NE is
// laid last here, yet the name becomes NW_NE_SE.
TEST_F(RoadViewTest, EachRoadShowsTheSpriteOfItsConnectionsAndFollowsTheirChanges) {
  const GridIndex middle{5, 5};
  Lay(middle);
  EXPECT_EQ(SpriteAt(middle), "Road_Path_None");
  Lay(middle.GetNeighbour(Direction::NW));
  Lay(middle.GetNeighbour(Direction::SE));
  EXPECT_EQ(SpriteAt(middle), "Road_Path_NW_SE") << "a road between two roads is straight";
  // Each outer road touches only the middle one, so it connects back the opposite way: the road to
  // the NW shows SE.
  EXPECT_EQ(SpriteAt(middle.GetNeighbour(Direction::NW)), "Road_Path_SE");
  EXPECT_EQ(SpriteAt(middle.GetNeighbour(Direction::SE)), "Road_Path_NW");
  Lay(middle.GetNeighbour(Direction::NE));
  EXPECT_EQ(SpriteAt(middle), "Road_Path_NW_NE_SE");
  realIsland->RemoveRoad(*realIsland->GetRoad(middle.GetNeighbour(Direction::NE)));
  EXPECT_EQ(SpriteAt(middle), "Road_Path_NW_SE");
  RoadView* view = ViewAt(middle);
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->ForegroundRenderer()->enabled) << "the stand-in art has no foreground sprites";
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

// Read back from the host's renderer: the middle of three roads in a row draws exactly the pixels
// of the straight sprite, which differ from those of a road alone.
TEST_F(RoadViewTest, ARoadBetweenTwoRoadsDrawsItsStraightSpritesPixels) {
  // The skip returns from the test at once, before any road or camera is made.
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  constexpr int kRoadPixels = 300;
  host::Screen::Facts().width = kRoadPixels;
  host::Screen::Facts().height = kRoadPixels;
  const GridIndex middle{5, 5};
  Lay(middle);
  Lay(middle.GetNeighbour(Direction::NW));
  Lay(middle.GetNeighbour(Direction::SE));
  fx.Step();
  // Only the middle road draws, so its cell shows nothing of its neighbours.
  ViewAt(middle.GetNeighbour(Direction::NW))->gameObject().SetActive(false);
  ViewAt(middle.GetNeighbour(Direction::SE))->gameObject().SetActive(false);
  // Cell {5, 5} has its middle half a cell past its index on both axes, hence 5.5.
  const host::Vector3 centre = gridView->GridPointToWorldPosition(foundation::GridPoint(5.5f, 5.5f));
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  cameraObject.transform().SetPosition({centre.x, centre.y, -10});
  host::Camera& camera = cameraObject.Add<host::Camera>();
  camera.orthographicSize = 150;
  host::RenderedFrame frame;
  // Everything the camera sees.
  const auto framePixels = [&] {
    // The same frame object is overwritten by each render, so the lambda returns a copy that can
    // be compared with later ones. Three bytes are kept per pixel, which makes 300 * 300 * 3 =
    // 270000.
    EXPECT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kRoadPixels, kRoadPixels, frame));
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kRoadPixels; ++y)
      for (int x = 0; x < kRoadPixels; ++x) {
        const uint8_t* p = frame.At(x, y);
        pixels.insert(pixels.end(), p, p + 3);
      }
    return pixels;
  };
  const std::vector<uint8_t> drawn = framePixels();
  // Without this check a blank picture would also satisfy the equality with the straight sprite
  // below.
  ASSERT_NE(drawn, std::vector<uint8_t>(drawn.size(), 0)) << "the road is in sight";

  host::SpriteRenderer& renderer = *ViewAt(middle)->Group()->SpriteRenderer();
  // The shared pointer keeps the view's own sprite alive while others take its place in the
  // renderer, so it can be put back at the end.
  const std::shared_ptr<host::Sprite> picked = renderer.sprite;
  const std::shared_ptr<host::Sprite> straight = store.Find<host::Sprite>("Road_Path_NW_SE");
  const std::shared_ptr<host::Sprite> alone = store.Find<host::Sprite>("Road_Path_None");
  ASSERT_NE(straight, nullptr);
  ASSERT_NE(alone, nullptr);
  renderer.sprite = straight;
  EXPECT_EQ(framePixels(), drawn) << "the middle road draws the straight sprite";
  // Shows that the comparison can tell sprites apart, so the equality above means something.
  renderer.sprite = alone;
  EXPECT_NE(framePixels(), drawn) << "a lone road's sprite draws other pixels";
  renderer.sprite = picked;
  // The camera is not a child of the grid object, so DropBuildings would not remove it.
  host::DestroyNow(cameraObject);
}

TEST_F(RoadViewTest, ARoadTypeWithoutSpritesIsReportedOnceAndItsRoadsDrawNothing) {
  struct Case {
    const char* name;
    bool withSettings;
    const char* logged;
  };
  const Case cases[] = {
      {"no settings", false, "[RoadView] Road type Path has no road tile settings: its roads draw nothing."},
      {"settings without sprite data", true,
       "[RoadView] Road type Path has road tile settings without sprite data: its roads draw nothing."},
  };
  // The cases start at 2 and 5. With each second road one step from its first, the two pairs never
  // touch.
  int row = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases use the Path type, so the report made in the first would otherwise silence the
    // second.
    RoadViewBase::ResetReportsForTesting();
    logs.Clear();
    if (c.withSettings) {
      // Default settings carry no sprite data. The asset is swapped before the roads are laid, so
      // their views are created without sprites.
      ui::RoadTileAssetCollection::UpdateAsset(foundation::RoadType::Path, std::make_shared<const ui::RoadTileSettings>());
    } else {
      ui::RoadTileAssetCollection::RemoveAsset(foundation::RoadType::Path);
    }
    const GridIndex first{row, 2}, second = first.GetNeighbour(Direction::SE);
    Lay(first);
    Lay(second);
    EXPECT_EQ(SpriteAt(first), "none");
    EXPECT_EQ(SpriteAt(second), "none");
    EXPECT_EQ(ViewAt(first)->SpriteData(), nullptr);
    // Two roads were laid but exactly one message is expected, so a repeat for the second road
    // fails here.
    EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{c.logged});
    row += 3;
  }
}

TEST_F(RoadViewTest, ATapPressAndReleaseGoToTheRoadAndATapPicksUpItsTrash) {
  const GridIndex at{4, 4};
  buildings::Road& road = Lay(at);
  RoadView* view = ViewAt(at);
  ASSERT_NE(view, nullptr);
  TrashSpawnerBuildingModuleView* trash = view->TrashSpawnerView();
  ASSERT_NE(trash, nullptr);
  ASSERT_NE(road.TrashSpawnerModule(), nullptr);
  EXPECT_FALSE(trash->IsTrashShown());
  EXPECT_FALSE(trash->AreParticlesRunning());

  road.TrashSpawnerModule()->SpawnTrash();
  EXPECT_TRUE(trash->IsTrashShown());
  EXPECT_TRUE(trash->AreParticlesRunning());
  // The wait is checked as a range, from 5 to 10, and not as one exact value.
  EXPECT_GE(trash->ParticleWait(), 5.0f);
  EXPECT_LE(trash->ParticleWait(), 10.0f);
  EXPECT_TRUE(trash->parts.collider->enabled());

  // Cash and XP are added up so that a reward in either counts. The later check accepts an equal
  // sum, because the reward may still be on its way.
  const auto cashBefore = world->gameState->Balance().GetValue("Cash") + world->gameState->Balance().GetValue("XP");
  host::PointerData press;
  view->OnPointerDown(press);
  view->OnPointerUp(press);
  view->OnPointerClick(press);
  EXPECT_FALSE(road.TrashSpawnerModule()->HasTrash()) << "the tap reached the road, which picked the trash up";
  EXPECT_FALSE(trash->IsTrashShown()) << "without a broom the trash goes at once";
  EXPECT_FALSE(trash->AreParticlesRunning());
  EXPECT_FALSE(trash->parts.collider->enabled());
  EXPECT_GE(world->gameState->Balance().GetValue("Cash") + world->gameState->Balance().GetValue("XP"), cashBefore);

  // Destroyed while the reward's plings wait: nothing of the view runs after.
  road.TrashSpawnerModule()->SpawnTrash();
  // Presses the module directly, without the view, so the pickup is under way when the view is
  // destroyed on the next line.
  road.TrashSpawnerModule()->OnPressed();
  host::DestroyNow(view->gameObject());
  // Four steps of 0.25 let one second pass for whatever was still waiting.
  for (int i = 0; i < 4; ++i) Pass(0.25);
  // The road and its module outlive the view, so new trash must raise its events without reaching
  // the destroyed view or logging an error.
  road.TrashSpawnerModule()->SpawnTrash();
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace fernwake::views
