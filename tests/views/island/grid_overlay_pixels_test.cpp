#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/frame_renderer.h"
#include "host/render/material.h"
#include "host/testing/headless_host.h"
#include "views/island/grid_overlay.h"
#include "views/island/isometric_grid_view.h"

namespace fernwake::views {
namespace {

constexpr int kPixels = 400;

struct OverlayPixel {
  int r, g, b, a;
};

// A 4 × 4 overlay seen by a camera that shows the whole diamond on a 400 × 400 screen.
class GridOverlayPixelsTest : public ::testing::Test {
 protected:
  GridOverlayPixelsTest() {
    host::Screen::Facts().width = kPixels;
    host::Screen::Facts().height = kPixels;
    host::Shader::Register(GridOverlay::ShaderName);
    cameraObject.transform().SetPosition({30, -110, -10});
    camera.orthographicSize = 210;
    overlay.Initialize({4, 4}, {30, -10}, IsometricGridView::ElementSize, false);
  }

  // The screen pixel (from the bottom-left) where a grid point of the overlay is drawn.
  host::Vector3 ScreenOf(foundation::GridPoint point) const {
    const host::Vector3 local = IsometricGridView::GridPointToLocalPosition(point) -
                                IsometricGridView::GridPointToLocalPosition({0, 0});
    return camera.WorldToScreenPoint(overlayObject.transform().position() + local);
  }
  OverlayPixel At(host::Vector3 screen) const {
    const int x = static_cast<int>(std::floor(screen.x));
    const int y = kPixels - 1 - static_cast<int>(std::floor(screen.y));
    const uint8_t* p = frame.At(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  static bool Is(OverlayPixel p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; }

  host::HeadlessHost fx;
  host::GameObject& cameraObject = host::GameObject::Create("IslandCamera");
  host::Camera& camera = cameraObject.Add<host::Camera>();
  host::GameObject& overlayObject = host::GameObject::Create("GridOverlay");
  GridOverlay& overlay = overlayObject.Add<GridOverlay>();
  host::RenderedFrame frame;
};

TEST_F(GridOverlayPixelsTest, OneColouredCellDrawsItsDiamondAndItsEdgeAndNothingElse) {
  if (!host::FrameRenderer::Get().Available())
    GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << host::FrameRenderer::Get().failure();
  overlay.SetCellColor(1, 2, host::Color{1, 0, 0, 1});
  overlay.SetLineColor(1, 2, host::Color{0, 1, 0, 1});
  fx.Step();
  ASSERT_TRUE(host::FrameRenderer::Get().RenderCurrentFrame(kPixels, kPixels, frame));

  EXPECT_TRUE(Is(At(ScreenOf({1.5f, 2.5f})), 255, 0, 0)) << "the cell's centre";
  // Walking in from outside across the middle of each of its four edges: the clear (the neighbour
  // is transparent), then the line colour for a pixel or two, then the cell colour.
  const foundation::GridPoint edges[] = {{1.5f, 2.0f}, {2.0f, 2.5f}, {1.5f, 3.0f}, {1.0f, 2.5f}};
  for (const foundation::GridPoint& edge : edges) {
    SCOPED_TRACE(std::to_string(edge.U) + ", " + std::to_string(edge.V));
    const host::Vector3 centre = ScreenOf({1.5f, 2.5f});
    const host::Vector3 onEdge = ScreenOf(edge);
    const host::Vector3 inward = (centre - onEdge) / std::hypot(centre.x - onEdge.x, centre.y - onEdge.y);
    EXPECT_TRUE(Is(At(onEdge - inward * 3.0f), 0, 0, 0));
    bool lineSeen = false;
    for (float d = -1.0f; d <= 3.0f; d += 0.25f) lineSeen = lineSeen || Is(At(onEdge + inward * d), 0, 255, 0);
    EXPECT_TRUE(lineSeen);
    EXPECT_TRUE(Is(At(onEdge + inward * 5.0f), 255, 0, 0));
  }
  // The other cells, and the edge of a neighbour away from the shared one, show the black clear.
  for (const foundation::GridPoint& other : {foundation::GridPoint{0.5f, 0.5f}, foundation::GridPoint{3.5f, 3.5f},
                                             foundation::GridPoint{2.5f, 2.5f}, foundation::GridPoint{1.5f, 3.9f}}) {
    SCOPED_TRACE(std::to_string(other.U) + ", " + std::to_string(other.V));
    EXPECT_TRUE(Is(At(ScreenOf(other)), 0, 0, 0));
  }
}

}  // namespace
}  // namespace fernwake::views
