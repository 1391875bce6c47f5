// A new game's island in the islands view with the buildings' own object views: the shipped
// Island01 setup and balance, the tile kit's real grid tiles, the shipped view templates and art.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/loop/screen.h"
#include "host/math/random.h"
#include "host/render/frame_renderer.h"
#include "host/storage/resources.h"
#include "island/island_setup_loader.h"
#include "ui/collections/ui_asset_collections.h"
#include "views/buildings/buildings_asset_collection.h"
#include "views/buildings/grid_object_view_factory.h"
#include "views/buildings/grid_tile_view.h"
#include "views/island/islands_view_fixture.h"

namespace fernwake::views::testing {
namespace {

class NewIslandViewsTest : public IslandsViewTest {
 protected:
  // Order counts here: the folder fills the store that both collections then read, and the
  // templates are loaded before Initialize runs over them.
  NewIslandViewsTest() {
    host::AssetStore::Main().LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(host::AssetStore::Main());
    for (ui::BaseAssetCollection* collection : collections->All()) collection->Initialize();
    templates.name = "BuildingsAssetCollection";
    templates.LoadShipped(host::AssetStore::Main());
    templates.Initialize();
  }
  ~NewIslandViewsTest() override {
    // The view was initialised with the address of buildingViews, a member of this class that dies
    // before the base class's destructor runs, so the view is destroyed here while that member
    // still exists. The cleared pointer leaves nothing dangling for the base.
    if (viewObject) host::DestroyNow(*viewObject);
    viewObject = nullptr;
    BuildingsAssetCollection::ResetForTesting();
  }
  void ShowNewGame() {
    std::vector<island::IslandSetup> setups = island::IslandSetupLoader::LoadAll("IslandSetups/");
    ASSERT_FALSE(setups.empty());
    // Both generators, the one the manager draws from and the host's own, start from a fixed
    // number, so that a run repeats the same island.
    std::mt19937 random(20261229);
    host::Random::InitState(20261229);
    MakeManager(setups.front(), *host::Resources::LoadText("fern.objects.properties"), &tiles,
                [&random] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); });
    MakeView();
    view->Initialize(*manager, timing, nullptr, nullptr, popups, nullptr, nullptr, *world->gameState, &buildingViews);
    // Loading runs over frames: the loop stops as soon as the view is done and gives up after 20,
    // without a failure of its own.
    for (int i = 0; i < 20 && view->IsLoading(); ++i) Frames(1);
  }

  std::unique_ptr<ui::UiAssetCollections> collections;
  BuildingsAssetCollection templates;
  KitParkFactory tiles;
  GridObjectViews buildingViews;
};

TEST_F(NewIslandViewsTest, EveryTileOfANewGameHasItsPictureNearerOnesDrawnOver) {
  ShowNewGame();
  IslandView* shown = ShownIslandView();
  ASSERT_NE(shown, nullptr);
  IsometricGridView& gridView = *shown->GridView();
  island::BaseIsland* island = manager->CurrentIsland();
  ASSERT_NE(island, nullptr);
  // Hides the fixture's member of the same name. The count keeps the loop from passing on an
  // island with no buildings.
  size_t tiles = 0;
  for (island::IGridObject* building : island->Buildings()) {
    SCOPED_TRACE(building->BaseKey());
    auto* tileView = dynamic_cast<GridTileView*>(gridView.GetGridObjectView(building));
    ASSERT_NE(tileView, nullptr);
    ++tiles;
    const host::Sprite* sprite = tileView->Group()->SpriteRenderer()->sprite.get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ("Building_" + building->BaseKey(), sprite->name);
    const foundation::GridArea area = building->Area();
    // Index is the footprint's largest cell, so a 1 × 1 tile at {3, 4} gets (3 + 4 - 1) * 100 =
    // 600, and its neighbour at {4, 4} gets 700 and is drawn over it.
    EXPECT_EQ((area.Index.u + area.Index.v - area.Size.u) * 100, tileView->Group()->SpriteRenderer()->sortingOrder);
  }
  EXPECT_GT(tiles, 0u);
  for (const std::string& text : logs.Texts(host::LogLevel::Error)) {
    EXPECT_EQ(std::string::npos, text.find("has no View")) << text;
  }
  EXPECT_FALSE(logs.Contains(host::LogLevel::Warning, "No view template"));

  // Only the picture check below needs a graphics context, so a skip here comes after the checks
  // above have already counted.
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  // The entrance is drawn where it stands.
  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));
  island::IGridObject* entrance =
      island->Grid().FindGridObject([](const island::IGridObject& o) { return o.BaseKey() == "zooEntrance"; });
  ASSERT_NE(entrance, nullptr);
  const host::Vector3 screen = shown->WorldToScreenPoint(gridView.GridPointToWorldPosition(entrance->Area().Center()));
  const int x = static_cast<int>(std::floor(screen.x));
  // Screen y counts up from the bottom and frame rows count down from the top: with 1920 rows, y =
  // 0.4 falls in row 1919.
  const int y = frame.height - 1 - static_cast<int>(std::floor(screen.y));
  ASSERT_TRUE(x >= 0 && y >= 0 && x < frame.width && y < frame.height);
  // The three channels sum to 765 at most, so a sum above 300 means an average above 100.
  const uint8_t* p = frame.At(x, y);
  // The stand-in entrance is a light block, not the dark ground.
  EXPECT_GT(p[0] + p[1] + p[2], 300) << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
}

}  // namespace
}  // namespace fernwake::views::testing
