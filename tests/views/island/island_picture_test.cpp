// A new game's island as the game scene's islands view shows it: the shipped Island01 setup,
// balance and render assets on an empty game root, the scenery placed from a seeded random source, the test tile
// kit's stand-in views, drawn at 1080 × 1920 once the island has loaded and compared with the
// checked-in picture tests/views/island/pictures/island01_new_game.png
// (scripts/refresh-reference-pictures.sh draws it anew; docs/island01-new-game.png is its copy).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/assets/asset_store.h"
#include "host/loop/screen.h"
#include "host/render/frame_renderer.h"
#include "support/reference_picture.h"
#include "views/island/islands_view_fixture.h"

namespace fernwake::views::testing {
namespace {

std::string IslandPicturePath() {
  return std::string(FERNWAKE_SOURCE_DIR) + "/tests/views/island/pictures/island01_new_game.png";
}

// The frame's colour at a screen point (pixels from the bottom-left corner).
host::Color32 PixelAt(const host::RenderedFrame& frame, host::Vector3 screen) {
  const int x = static_cast<int>(std::floor(screen.x));
  const int y = frame.height - 1 - static_cast<int>(std::floor(screen.y));
  const uint8_t* p = frame.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

bool Near(host::Color32 a, host::Color32 b) {
  return std::abs(a.r - b.r) <= fernwake::testing::kPictureTolerance &&
         std::abs(a.g - b.g) <= fernwake::testing::kPictureTolerance &&
         std::abs(a.b - b.b) <= fernwake::testing::kPictureTolerance;
}

std::string Text(host::Color32 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class IslandPictureTest : public IslandsViewTest {};

TEST_F(IslandPictureTest, ANewGamesIslandLooksAsTheReferencePicture) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  ASSERT_EQ(host::Screen::width(), 1080);
  ASSERT_EQ(host::Screen::height(), 1920);
  // The game's render assets: the grid overlay draws with its shader from there.
  host::AssetStore::Main().LoadFolder("Assets");
  // The scenery's places and the blocks' chests are drawn from seeded sources: every run the same.
  host::Camera& uiCamera = ShowNewGameIsland();
  ASSERT_EQ(world->setup.IslandId(), foundation::IslandId::Island01);
  ASSERT_EQ(log.back(), "3 finished Island01");
  EXPECT_EQ(logs.Texts(host::LogLevel::Error), std::vector<std::string>{});
  EXPECT_EQ(logs.Texts(host::LogLevel::Warning), std::vector<std::string>{});

  IslandView* shown = ShownIslandView();
  ASSERT_NE(shown, nullptr);
  host::Camera* camera = shown->IslandCamera();
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(camera->cameraStack.size(), 1u);
  EXPECT_EQ(camera->cameraStack.front().get(), &uiCamera);

  // The camera's view lies within the setup's bounds.
  const host::Bounds bounds = world->setup.IslandBounds();
  const host::Vector3 at = camera->position();
  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * camera->aspect();
  EXPECT_GE(at.x - halfWidth, bounds.center.x - bounds.extents.x);
  EXPECT_LE(at.x + halfWidth, bounds.center.x + bounds.extents.x);
  EXPECT_GE(at.y - halfHeight, bounds.center.y - bounds.extents.y);
  EXPECT_LE(at.y + halfHeight, bounds.center.y + bounds.extents.y);

  host::RenderedFrame frame;
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(1080, 1920, frame));

  // The entrance's sprite where the entrance sits, and over the plaza behind it.
  island::IsometricGrid& grid = manager->CurrentIsland()->Grid();
  auto byKey = [&grid](const char* key) {
    return grid.FindGridObject([key](const island::IGridObject& o) { return o.BaseKey() == key; });
  };
  island::IGridObject* entrance = byKey("zooEntrance");
  island::IGridObject* plaza = byKey("entrancePlaza");
  ASSERT_NE(entrance, nullptr);
  ASSERT_NE(plaza, nullptr);
  IsometricGridView& gridView = *shown->GridView();
  const host::Color32 entranceColor = LookOf(*entrance).color;
  const host::Color32 atEntrance =
      PixelAt(frame, shown->WorldToScreenPoint(gridView.GridPointToWorldPosition(entrance->Area().Center())));
  EXPECT_TRUE(Near(atEntrance, entranceColor)) << Text(atEntrance);
  const host::Color32 atPlaza =
      PixelAt(frame, shown->WorldToScreenPoint(gridView.GridPointToWorldPosition(plaza->Area().Center())));
  EXPECT_TRUE(Near(atPlaza, entranceColor)) << Text(atPlaza);

  if (fernwake::testing::CheckReferencePicture(frame, IslandPicturePath(), "island01_new_game") ==
      fernwake::testing::PictureCheck::Refreshed) {
    GTEST_SKIP() << "Wrote the reference picture " << IslandPicturePath();
  }
}

}  // namespace
}  // namespace fernwake::views::testing
