#include "host/render/render_texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/draw_list.h"
#include "host/render/frame_renderer.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/raw_image.h"
#include "host/ui/rect_transform.h"

namespace host {
namespace fernwake_render_target {

TEST(RenderTextureTest, HoldsPixelsOnlyWhileCreatedAndKeepsItsSizeThroughout) {
  const int before = RenderTexture::CreatedCount();
  {
    RenderTexture target(64, 32, 24);
    EXPECT_EQ(target.depth(), 24);
    EXPECT_EQ(target.colorBits(), 32);
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(target.width(), 64);
    EXPECT_EQ(target.texture(), nullptr);

    ASSERT_TRUE(target.Create());
    EXPECT_EQ(RenderTexture::CreatedCount(), before + 1);
    ASSERT_NE(target.texture(), nullptr);
    EXPECT_EQ(target.texture()->width(), 64);
    EXPECT_EQ(target.texture()->GetPixel(3, 3).r, 0);  // cleared, nothing drawn

    // A resize keeps it created, at the new size, cleared.
    target.Resize(10, 20);
    EXPECT_TRUE(target.IsCreated());
    EXPECT_EQ(target.width(), 10);
    EXPECT_EQ(target.height(), 20);
    EXPECT_EQ(target.texture()->drawnPixels().size(), 200u);
    EXPECT_EQ(RenderTexture::CreatedCount(), before + 1);

    // A frame of another size is refused; one of its size lands bottom row first.
    std::vector<uint8_t> frame(10 * 20 * 4, 0);
    frame[0] = 255;  // the top-left pixel, red
    EXPECT_FALSE(target.Receive(20, 10, frame));
    ASSERT_TRUE(target.Receive(10, 20, frame));
    EXPECT_EQ(target.texture()->GetPixel(0, 19).r, 255);
    EXPECT_EQ(target.texture()->GetPixel(0, 0).r, 0);

    target.Release();
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(target.width(), 10);
    EXPECT_EQ(target.texture(), nullptr);
    EXPECT_FALSE(target.Receive(10, 20, frame));
    EXPECT_EQ(RenderTexture::CreatedCount(), before);
    target.Create();
  }
  // Destroying a created texture releases it.
  EXPECT_EQ(RenderTexture::CreatedCount(), before);
}

// A camera that draws into a texture leaves the screen's frame: its sprites and the canvases that
// draw through it are not on the screen, while a raw image on an overlay canvas shows the texture.
TEST(RenderTextureTest, ACameraWithATargetLeavesTheScreenAndARawImageShowsTheTarget) {
  HeadlessHost fx;
  Screen::Facts().width = 200;
  Screen::Facts().height = 120;
  auto& camera = GameObject::Create("PackCamera").Add<Camera>();
  camera.gameObject().transform().SetPosition({0, 0, -10});
  GameObject::Create("Pack").Add<SpriteRendererComponent>().sprite =
      Sprite::Create(Texture::whiteTexture(), Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  GameObject& canvasObject = GameObject::Create("Canvas");
  canvasObject.Add<Canvas>();
  GameObject& imageObject = GameObject::Create("Render", &canvasObject);
  auto& raw = imageObject.Add<RawImage>();
  RectTransform::Ensure(imageObject).SetSizeDelta({200, 120});
  fx.Step();

  DrawList list;
  DrawListBuilder builder;
  builder.BuildFrame(list);
  EXPECT_EQ(list.items, 2);  // the sprite, and the raw image's plain quad

  auto target = std::make_shared<RenderTexture>(200, 120, 24);
  target->Create();
  SetTargetTexture(camera, target);
  raw.SetTexture(target->texture());
  fx.Step();
  builder.BuildFrame(list);
  ASSERT_EQ(list.items, 1);
  EXPECT_EQ(list.batches.front().texture, target->texture());
  EXPECT_EQ(builder.TargetCameras(), (std::vector<const Camera*>{&camera}));
  // What the camera draws alone is still its sprite.
  builder.BuildCamera(camera, list);
  EXPECT_EQ(list.items, 1);

  // Headless, nothing draws into the target: it keeps its size and its cleared pixels.
  fx.Step(3);
  EXPECT_EQ(target->width(), 200);
  EXPECT_EQ(target->texture()->GetPixel(100, 60).r, 0);

  if (!FrameRenderer::Get().Available()) GTEST_SKIP() << "No OpenGL ES 3 context: " << FrameRenderer::Get().failure();
  RenderedFrame frame;
  ASSERT_TRUE(FrameRenderer::Get().RenderCurrentFrame(200, 120, frame));
  // The camera drew its white sprite into the texture, and the screen shows it through the image.
  EXPECT_EQ(target->texture()->GetPixel(100, 60).r, 255);
  EXPECT_GT(frame.At(100, 60)[0], 250);
  EXPECT_LT(frame.At(2, 2)[0], 8);
}

}  // namespace fernwake_render_target
}  // namespace host
