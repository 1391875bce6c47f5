// Tile views drawn by the host's renderer: the nearer of two overlapping buildings on top, and a
// pulse that brightens the pulsed building alone.
#include <gtest/gtest.h>

#include <cmath>

#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "views/buildings/building_views_fixture.h"

namespace fernwake::views {
namespace {

constexpr int kPixels = 400;

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

class TilePixelsTest : public ::testing::Test {
 protected:
  TilePixelsTest() {
    host::Screen::Facts().width = kPixels;
    host::Screen::Facts().height = kPixels;
    cameraObject.transform().SetPosition({0, -260, -10});
    camera.orthographicSize = 200;
  }
  Pixel At(host::Vector3 world) {
    EXPECT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kPixels, kPixels, frame));
    const host::Vector3 screen = camera.WorldToScreenPoint(world);
    const uint8_t* p = frame.At(static_cast<int>(std::floor(screen.x)), kPixels - 1 - static_cast<int>(std::floor(screen.y)));
    return {p[0], p[1], p[2]};
  }

  testing::BuildingViewsTest t;
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::Camera& camera = cameraObject.Add<host::Camera>();
  host::RenderedFrame frame;
};

TEST_F(TilePixelsTest, TheNearerOfTwoOverlappingTilesIsDrawnOnTopAndAPulseLightsOnlyItsTile) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  // Two 2 × 2 blocks, one in front of the other: the front one's top covers the back one's side.
  island::GridTile& back = t.Place("fishStore", 5, 5);
  island::GridTile& front = t.Place("burgerStand", 7, 7);
  t.ShowIsland();
  t.fx.Step();
  const host::Vector3 overlap{0, -260, 0};
  const host::Vector3 backOnly{0, -150, 0};

  t.ViewOf(back)->gameObject().SetActive(false);
  const Pixel frontAlone = At(overlap);
  t.ViewOf(back)->gameObject().SetActive(true);
  t.ViewOf(front)->gameObject().SetActive(false);
  const Pixel backAlone = At(overlap);
  t.ViewOf(front)->gameObject().SetActive(true);
  ASSERT_NE(frontAlone, backAlone);
  EXPECT_EQ(frontAlone, At(overlap));

  const Pixel backBefore = At(backOnly);
  // Red added to the light blue block.
  t.ViewOf(front)->PulseColor({2, 0, 0, 0}, 1.0f);
  t.fx.Step(30);
  const Pixel pulsed = At(overlap);
  EXPECT_GT(pulsed.r, frontAlone.r + 40);
  EXPECT_EQ(frontAlone.g, pulsed.g);
  EXPECT_EQ(frontAlone.b, pulsed.b);
  EXPECT_EQ(backBefore, At(backOnly));
}

}  // namespace
}  // namespace fernwake::views
