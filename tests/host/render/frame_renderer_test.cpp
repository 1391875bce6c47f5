/*
 * Builds small scenes, renders them to a 200 × 120 frame and compares single pixels with colours
 * worked out by hand, and checks how draw lists split into batches. A test fills a RenderFixture,
 * whose Draw steps the host once and then renders into the fixture's frame, and At reads that
 * frame in screen coordinates. Tests that cannot do without pixels begin with REQUIRE_GL and are
 * skipped where there is no context, while the draw list tests run anywhere. The screen size, the
 * renderer and the host are reached through static accessors, so no two fixtures are alive at
 * once: loops make a new one in each pass.
 */
#include "host/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/loop/host.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/render/draw_list.h"
#include "host/render/image_codec.h"
#include "host/render/sprite_renderer.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/font.h"
#include "host/ui/image.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace host {
namespace {

// Tests that draw need a GL context; Mesa provides one wherever setup.sh ran.
#define REQUIRE_GL()                                                                                 \
  do {                                                                                               \
    if (!FrameRenderer::Get().Available())                                                           \
      GTEST_SKIP() << "No OpenGL ES 3 context can be made here: " << FrameRenderer::Get().failure(); \
  } while (0)

// Used both for the screen's size and for the size of the rendered frame, so one screen unit is
// one pixel. Many expected positions below are derived from these two numbers, such as 100 pixels
// a unit from a camera of half-height 0.6 over 120 rows.
constexpr int kWidth = 200;
constexpr int kHeight = 120;

struct Rgba {
  int r, g, b, a;
};

// A small screen with an overlay canvas; positions are screen pixels from the bottom-left.
struct RenderFixture {
  // Members are initialised in this order: the host has to exist before the first object is made,
  // and canvasObject before the canvas that is added to it. Destruction runs backwards, so the
  // host goes last.
  HeadlessHost fx;
  GameObject& canvasObject;
  Canvas& canvas;
  RenderedFrame frame;

  // MakeScreen sets the screen's size before it makes the object, so the Canvas is added to a
  // screen that already measures 200 × 120.
  RenderFixture() : canvasObject(MakeScreen()), canvas(canvasObject.Add<Canvas>()) {}
  static GameObject& MakeScreen() {
    Screen::Facts().width = kWidth;
    Screen::Facts().height = kHeight;
    return GameObject::Create("Canvas");
  }

  // A graphic whose rectangle has its lower-left corner at (x, y) on the screen.
  template <class T>
  T& Make(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = GameObject::Create(name, parent != nullptr ? parent : &canvasObject);
    auto& t = o.Add<T>();
    RectTransform& r = RectTransform::Ensure(o);
    // With both anchors on the parent's lower-left corner the size delta is the size itself, and
    // with the pivot there too the position is that of the graphic's own corner. So (30, 20, 50,
    // 40) directly under the canvas covers columns 30 to 79 and rows 20 to 59.
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});  // from the parent's lower-left corner
    return t;
  }

  // Steps a whole frame first, so changes made since the last call are in the picture, then
  // overwrites frame. It can be called repeatedly in one test. A failed ASSERT returns from Draw
  // alone; the calling test carries on with whatever frame holds.
  void Draw() {
    fx.Step();
    ASSERT_TRUE(FrameRenderer::Get().RenderCurrentFrame(kWidth, kHeight, frame));
  }
  // The pixel at (x, y) from the bottom-left, as the screen counts.
  Rgba At(int x, int y) const {
    // The frame's rows count from the top and the screen's from the bottom, so y = 0 reads row 119
    // and y = 119 reads row 0. Callers keep x in 0 to 199 and y in 0 to 119.
    const uint8_t* p = frame.At(x, kHeight - 1 - y);
    return {p[0], p[1], p[2], p[3]};
  }
  // The frame is cleared to black, so this means that nothing visible was drawn here. Alpha is not
  // looked at, and values up to 7 still count as black.
  bool IsBlack(int x, int y) const {
    const Rgba p = At(x, y);
    return p.r < 8 && p.g < 8 && p.b < 8;
  }
};

std::shared_ptr<Texture> Solid(int w, int h, Color32 color) {
  auto t = std::make_shared<Texture>(w, h);
  t->SetPixels(std::vector<Color32>(static_cast<size_t>(w) * static_cast<size_t>(h), color));
  t->Apply();
  return t;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> t) {
  // The size is read before the texture is moved into Create; afterwards t would be empty. The
  // sprite covers the whole texture, pivots on its centre and has 100 texels to a unit.
  const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  return Sprite::Create(std::move(t), {0, 0, w, h}, {0.5f, 0.5f}, 100);
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  // The tolerance holds for each channel by itself and is inclusive: with 3, a wanted 124 accepts
  // 121 to 127. Returning an AssertionResult lets EXPECT_TRUE print both colours when they differ.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b << ", " << want.a
                                       << ")";
}

TEST(FrameRendererTest, AnImageOfAKnownColourCoversExactlyItsRectangle) {
  REQUIRE_GL();
  RenderFixture r;
  auto& image = r.Make<Image>("Red", 30, 20, 50, 40);
  // The 4 × 4 texture is stretched over 50 × 40 pixels; being of one colour, it shows the same red
  // however it is sampled.
  image.SetSprite(SpriteOf(Solid(4, 4, {255, 0, 0, 255})));
  r.Draw();
  // Inside (one pixel in from each edge) red, outside (one pixel out) the black of the clear.
  for (int x : {31, 55, 78})
    for (int y : {21, 40, 58}) EXPECT_TRUE(Near(r.At(x, y), {255, 0, 0, 255})) << x << ", " << y;
  // The image fills columns 30 to 79 and rows 20 to 59. The samples at 28 and 81, and at 18 and 61
  // below, leave the pixels directly beside the edges unchecked.
  for (int y : {21, 40, 58}) {
    EXPECT_TRUE(r.IsBlack(28, y)) << y;
    EXPECT_TRUE(r.IsBlack(81, y)) << y;
  }
  for (int x : {31, 55, 78}) {
    EXPECT_TRUE(r.IsBlack(x, 18)) << x;
    EXPECT_TRUE(r.IsBlack(x, 61)) << x;
  }
}

TEST(FrameRendererTest, ASlicedImageKeepsItsCornersUnscaledAtAnySize) {
  REQUIRE_GL();
  // 12 × 12: 4-pixel red corners, the rest blue.
  auto texture = std::make_shared<Texture>(12, 12);
  std::vector<Color32> pixels(144, Color32{0, 0, 255, 255});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if ((x < 4 || x >= 8) && (y < 4 || y >= 8)) pixels[static_cast<size_t>(y * 12 + x)] = {255, 0, 0, 255};
  texture->SetPixels(pixels);
  texture->Apply();
  auto sprite = SpriteOf(texture);
  // The border matches the red corners of the texture, so slicing should keep red in the four
  // corner pieces and stretch only blue. The one sprite serves every size in the loop.
  sprite->border = {4, 4, 4, 4};
  for (const auto& [w, h] : {std::pair{20, 20}, std::pair{90, 50}, std::pair{150, 24}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    RenderFixture r;
    auto& image = r.Make<Image>("Sliced", 10, 10, static_cast<float>(w), static_cast<float>(h));
    image.SetSprite(sprite);
    image.SetType(Image::Type::Sliced);
    r.Draw();
    // Each corner is 4 pixels whatever the size: red at 1 and 2 pixels in, not red 6 pixels in.
    const int left = 10, bottom = 10, right = 10 + w - 1, top = 10 + h - 1;
    for (const auto& [cx, cy, dx, dy] : {std::tuple{left, bottom, 1, 1}, std::tuple{right, bottom, -1, 1},
                                         std::tuple{left, top, 1, -1}, std::tuple{right, top, -1, -1}}) {
      EXPECT_TRUE(Near(r.At(cx + dx, cy + dy), {255, 0, 0, 255}));
      EXPECT_TRUE(Near(r.At(cx + 2 * dx, cy + 2 * dy), {255, 0, 0, 255}));
      // Six pixels in along both axes is past the 4-pixel corner, in the blue middle. An image
      // stretched whole would still be red there: at 90 × 50 its corners would grow to 30 by about
      // 17 pixels, and even at 20 × 20 to 6.7 pixels.
      EXPECT_LT(r.At(cx + 6 * dx, cy + 6 * dy).r, 40);
    }
  }
}

TEST(FrameRendererTest, TextDrawsGlyphPixelsInsideItsRectangleAndNoneOutside) {
  REQUIRE_GL();
  RenderFixture r;
  auto& text = r.Make<Text>("Label", 20, 30, 160, 60);
  text.SetFont(Font::CreateInstalled("DejaVu Sans"));
  // Stops here if the installed font gave no face, so that a missing font is not reported as text
  // that fails to draw.
  ASSERT_TRUE(text.font() && text.font()->HasFace());
  text.SetFontSize(24);
  text.SetText("Fernwake <color=#00FF00>park</color>");
  text.SetColor({1, 1, 1, 1});
  r.Draw();
  int lit = 0, green = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgba p = r.At(x, y);
      // The threshold of 60 leaves out the faintest antialiased edge pixels, both in the counts
      // inside and in the one outside.
      const bool on = p.r > 60 || p.g > 60 || p.b > 60;
      const bool inside = x >= 20 && x < 180 && y >= 30 && y < 90;
      if (on && inside) ++lit;
      // White text has equal red and green at any coverage, so a pixel with green over 150 and red
      // under 60 can only come from the tagged word.
      if (on && inside && p.g > 150 && p.r < 60) ++green;
      if (on && !inside) ++outside;
    }
  }
  EXPECT_GT(lit, 100) << "the glyphs draw";
  EXPECT_GT(green, 20) << "the rich-text colour draws";
  EXPECT_EQ(outside, 0);
}

TEST(FrameRendererTest, AMaskedChildDrawsNothingOutsideTheMask) {
  REQUIRE_GL();
  RenderFixture r;
  GameObject& maskObject = GameObject::Create("Mask", &r.canvasObject);
  maskObject.Add<RectMask>();
  // The mask covers columns 50 to 109 and rows 30 to 69 of the screen.
  RectTransform& m = RectTransform::Ensure(maskObject);
  m.SetAnchorMin({0, 0});
  m.SetAnchorMax({0, 0});
  m.SetPivot({0, 0});
  m.SetSizeDelta({60, 40});
  m.SetAnchoredPosition({50, 30});
  // The child reaches 40 pixels past the mask on every side.
  auto& child = r.Make<Image>("Child", -40, -40, 140, 120, &maskObject);
  child.SetColor({0, 1, 0, 1});
  r.Draw();
  EXPECT_TRUE(Near(r.At(51, 31), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(r.At(108, 68), {0, 255, 0, 255}));
  // Walks the whole frame apart from the mask and a one-pixel rim around it. ASSERT ends the test
  // at the first stray pixel instead of reporting thousands.
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
        if (x < 49 || x > 110 || y < 29 || y > 70) {
          ASSERT_TRUE(r.IsBlack(x, y)) << x << ", " << y;
        }
}

TEST(FrameRendererTest, SortingOrderAndSiblingOrderDecideWhatIsOnTop) {
  REQUIRE_GL();
  RenderFixture r;
  // Siblings: the later one draws over the earlier one.
  r.Make<Image>("Below", 10, 10, 40, 40).SetColor({1, 0, 0, 1});
  r.Make<Image>("Above", 30, 30, 40, 40).SetColor({0, 0, 1, 1});
  // A second canvas with a lower sorting order draws under the first, though enabled later.
  GameObject& under = GameObject::Create("Under");
  Canvas& underCanvas = under.Add<Canvas>();
  underCanvas.SetSortingOrder(-1);
  auto& behind = r.Make<Image>("Behind", 100, 10, 40, 40, &under);
  RectTransform::Ensure(behind.gameObject()).SetAnchoredPosition({100, 10});
  behind.SetColor({0, 1, 0, 1});
  // Front covers (120, 30) to (159, 69) and Behind (100, 10) to (139, 49), so (130, 40) lies in
  // both and shows which canvas is on top, while (105, 15) lies in Behind alone.
  r.Make<Image>("Front", 120, 30, 40, 40).SetColor({1, 1, 0, 1});
  r.Draw();
  EXPECT_TRUE(Near(r.At(20, 20), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(r.At(40, 40), {0, 0, 255, 255})) << "the later sibling is on top";
  EXPECT_TRUE(Near(r.At(105, 15), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(r.At(130, 40), {255, 255, 0, 255})) << "the higher sorting order is on top";

  // Only the sorting order changes between the two frames, so the second one also shows that a
  // change made after drawing is picked up.
  underCanvas.SetSortingOrder(1);
  r.Draw();
  EXPECT_TRUE(Near(r.At(130, 40), {0, 255, 0, 255})) << "now the other canvas sorts above";
}

TEST(FrameRendererTest, CanvasGroupAlphaFadesAndAtZeroDrawsNothing) {
  REQUIRE_GL();
  RenderFixture r;
  GameObject& group = GameObject::Create("Group", &r.canvasObject);
  auto& g = group.Add<CanvasGroup>();
  RectTransform& gr = RectTransform::Ensure(group);  // covering the screen
  gr.SetAnchorMin({0, 0});
  gr.SetAnchorMax({1, 1});
  gr.SetSizeDelta({0, 0});
  auto& image = r.Make<Image>("Faded", 10, 10, 50, 50, &group);
  RectTransform::Ensure(image.gameObject()).SetAnchoredPosition({10, 10});
  image.SetColor({1, 1, 1, 1});
  g.alpha = 0.5f;
  r.Draw();
  // White at half alpha over the black clear is 255 × 0.5 = 127.5, and the frame itself stays
  // opaque.
  EXPECT_TRUE(Near(r.At(30, 30), {128, 128, 128, 255}, 4));
  g.alpha = 0;
  r.Draw();
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y) ASSERT_TRUE(r.IsBlack(x, y)) << x << ", " << y;
  // Black pixels alone would also result from drawing the image fully transparent. The empty list
  // shows that a group at alpha 0 puts no items in it at all.
  DrawList list;
  DrawListBuilder().BuildFrame(list);
  EXPECT_EQ(list.items, 0);
}

// The expected place comes from WorldToScreenPoint, so this checks that the renderer and the
// camera agree on the projection. At size 5 the screen's 120 rows span 10 units, 12 pixels a unit,
// and the sprite at (1, -0.5) lands near (112, 54); at size 2 it is 30 pixels a unit and near
// (130, 45).
TEST(FrameRendererTest, ASpriteDrawsWhereTheCameraPutsIt) {
  REQUIRE_GL();
  RenderFixture r;
  auto& camera = GameObject::Create("Camera").Add<Camera>();
  auto& spriteObject = GameObject::Create("Sprite");
  auto& renderer = spriteObject.Add<SpriteRendererComponent>();
  renderer.sprite = SpriteOf(Solid(20, 20, {255, 255, 255, 255}));  // 0.2 × 0.2 units
  renderer.color = {1, 0.5f, 0, 1};
  spriteObject.transform().SetPosition({1.0f, -0.5f, 0});
  struct Case {
    float size;
    Vector3 at;
  } cases[] = {{5, {0, 0, -10}}, {2, {0, 0, -10}}, {2, {1.5f, 0.5f, -10}}};
  for (const Case& c : cases) {
    camera.orthographicSize = c.size;
    camera.gameObject().transform().SetPosition(c.at);
    r.Draw();
    const Vector3 centre = camera.WorldToScreenPoint(spriteObject.transform().position());
    // The sprite is 0.2 units wide and pivots on its centre, so 0.1 to the right and up is its
    // corner.
    const Vector3 corner = camera.WorldToScreenPoint(spriteObject.transform().position() + Vector3{0.1f, 0.1f, 0});
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    SCOPED_TRACE("size " + std::to_string(c.size) + ", sprite at " + std::to_string(cx) + ", " + std::to_string(cy));
    EXPECT_TRUE(Near(r.At(cx, cy), {255, 128, 0, 255}, 4));
    // Truncated to whole pixels: at size 5 the half-width of 1.2 becomes 1. The black samples
    // therefore stand 2 pixels further out, and the coloured one 1 pixel further in, which at that
    // size is the centre itself.
    const int halfW = static_cast<int>(corner.x - centre.x);
    EXPECT_TRUE(r.IsBlack(cx + halfW + 2, cy));
    EXPECT_TRUE(r.IsBlack(cx - halfW - 2, cy));
    EXPECT_TRUE(Near(r.At(cx + halfW - 1, cy), {255, 128, 0, 255}, 4));
  }
}

TEST(FrameRendererTest, SpriteSortingLayerAndOrderDecideOverlapAndFlipMirrors) {
  REQUIRE_GL();
  RenderFixture r;
  auto& camera = GameObject::Create("Camera").Add<Camera>();
  camera.orthographicSize = 0.6f;  // 120 pixels over 1.2 units: 100 pixels a unit
  // Centres the view on (1, 0.6), so the world's origin is the screen's lower-left corner and
  // world positions times 100 are pixels.
  camera.gameObject().transform().SetPosition({1, 0.6f, -10});
  auto make = [&](const char* name, Color32 color, int layer, int order) -> SpriteRendererComponent& {
    auto& s = GameObject::Create(name).Add<SpriteRendererComponent>();
    // With the pivot in the lower-left corner and 100 texels a unit, a sprite at (0.2, 0.2) covers
    // pixels 20 to 59 both ways. B covers 40 to 79, so (50, 50) lies in both.
    s.sprite = Sprite::Create(Solid(40, 40, color), {0, 0, 40, 40}, {0, 0}, 100);
    s.sortingLayerID = layer;
    s.sortingOrder = order;
    return s;
  };
  auto& a = make("A", {255, 0, 0, 255}, 0, 5);
  auto& b = make("B", {0, 0, 255, 255}, 0, 1);
  a.gameObject().transform().SetPosition({0.2f, 0.2f, 0});
  b.gameObject().transform().SetPosition({0.4f, 0.4f, 0});
  r.Draw();
  EXPECT_TRUE(Near(r.At(50, 50), {255, 0, 0, 255})) << "the higher order draws over";
  // B still has the lower order, 1 against 5; only its layer is now higher, which must win.
  b.sortingLayerID = 1;
  r.Draw();
  EXPECT_TRUE(Near(r.At(50, 50), {0, 0, 255, 255})) << "the later layer draws over any order";

  // A flipped sprite mirrors about its pivot (its lower-left corner here): it now lies left of it.
  auto& f = make("Flipped", {0, 255, 0, 255}, 2, 0);
  // The pivot is at pixel (150, 50). Unflipped, the sprite would cover columns 150 to 189;
  // flipped, it covers 110 to 149, so 130 is green and 160 black.
  f.gameObject().transform().SetPosition({1.5f, 0.5f, 0});
  f.flipX = true;
  r.Draw();
  EXPECT_TRUE(Near(r.At(130, 70), {0, 255, 0, 255}));
  EXPECT_TRUE(r.IsBlack(160, 70));
}

TEST(FrameRendererTest, EachMaterialShadesAsItsShaderSays) {
  REQUIRE_GL();
  // The texture is (200, 100, 50); its luminance is 0.299·200 + 0.587·100 + 0.114·50 ≈ 124.3.
  const Color32 texel{200, 100, 50, 255};
  // How the less obvious values come about: GreyscaleTint is 124.3 × 0.8 ≈ 99. AddColor adds both
  // colours to the texel: 200 + 0.2 × 255 = 251, 100 + 51 = 151, 50 + 0.4 × 255 = 152. TintLighten
  // moves each channel towards white by the tint: 200 + 55 × 0.5 = 227.5, and the others stay.
  // Additive red is 200 + 100, cut off at 255.
  struct Case {
    const char* shader;
    Color colour;
    Color param;  // _Color or _AddColor
    Rgba want;
  } cases[] = {
      {"UI/Default", {1, 0.5f, 1, 1}, {}, {200, 50, 50, 255}},
      {"UI/Clip", {1, 1, 1, 1}, {}, {200, 100, 50, 255}},
      {"UI/Greyscale", {1, 1, 1, 1}, {}, {124, 124, 124, 255}},
      {"UI/ClipGreyscale", {1, 1, 1, 1}, {}, {124, 124, 124, 255}},
      {"Sprites/Default", {0.5f, 1, 1, 1}, {}, {100, 100, 50, 255}},
      {"Sprites/Greyscale", {1, 1, 1, 1}, {}, {124, 124, 124, 255}},
      {"Sprites/GreyscaleTint", {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, {99, 99, 99, 255}},
      {"Sprites/AddColor", {0.2f, 0, 0.4f, 1}, {0, 0.2f, 0, 0}, {251, 151, 152, 255}},
      {"Sprites/TintLighten", {0.5f, 0, 0, 1}, {}, {227, 100, 50, 255}},
      // Added onto the grey (100, 100, 100) below it.
      {"Mobile/Particles/Additive", {1, 1, 1, 1}, {}, {255, 200, 150, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shader);
    RenderFixture r;
    // A grey backdrop over the whole screen: the opaque cases must hide it, and the additive one
    // needs something to add to.
    r.Make<Image>("Below", 0, 0, kWidth, kHeight).SetColor({100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1});
    auto& image = r.Make<Image>("Shaded", 40, 40, 60, 40);
    image.SetSprite(SpriteOf(Solid(4, 4, texel)));
    image.SetColor(c.colour);
    auto material = std::make_shared<Material>(std::make_shared<Shader>(c.shader));
    // The case's one value goes into both properties, so the table need not say which of them a
    // shader reads.
    material->SetColor("_Color", c.param);
    material->SetColor("_AddColor", c.param);
    image.SetMaterial(material);
    r.Draw();
    EXPECT_TRUE(Near(r.At(70, 60), c.want, 3));
  }
  // Alpha is kept: half-transparent texels over the grey blend halfway, greyscale or not.
  RenderFixture r;
  r.Make<Image>("Below", 0, 0, kWidth, kHeight).SetColor({100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1});
  auto& image = r.Make<Image>("Half", 40, 40, 60, 40);
  // The texel is already grey, so its luminance is 200 as well. Alpha 128 of 255 over the grey 100
  // gives 200 × 0.502 + 100 × 0.498 ≈ 150.
  image.SetSprite(SpriteOf(Solid(4, 4, {200, 200, 200, 128})));
  image.SetMaterial(std::make_shared<Material>(std::make_shared<Shader>("UI/Greyscale")));
  r.Draw();
  EXPECT_TRUE(Near(r.At(70, 60), {150, 150, 150, 255}, 3));
}

TEST(FrameRendererTest, AMissingTextureDrawsAMagentaCheckerAndIsLoggedOnce) {
  REQUIRE_GL();
  RenderFixture r;
  auto sprite = Sprite::Create(nullptr, {0, 0, 16, 16}, {0.5f, 0.5f}, 100);
  sprite->name = "Lost";
  auto& image = r.Make<Image>("NoTexture", 20, 20, 64, 64);
  image.SetSprite(sprite);
  r.Draw();
  // The second frame meets the same missing texture again; the count below must still be one
  // warning.
  r.Draw();
  int magenta = 0;
  for (int x = 20; x < 84; ++x)
    for (int y = 20; y < 84; ++y)
      if (Near(r.At(x, y), {255, 0, 255, 255}, 8)) ++magenta;
  // More than 256 of the 4096 pixels: enough to show that the checker draws, without tying the
  // test to the size of its squares.
  EXPECT_GT(magenta, 64 * 64 / 16);
  size_t warnings = 0;
  // Counts only warnings that also name the object, so that the log leads to the image that lacks
  // its texture.
  for (const std::string& t : r.fx.logs.Texts(LogLevel::Warning))
    if (t.find("magenta checker") != std::string::npos && t.find("NoTexture") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

// The marker of a sprite named but not found draws the same checker, crisp at any size: squares of
// magenta and black, a quarter of the image a side, with no white anywhere.
TEST(FrameRendererTest, AMissingSpriteMarkerDrawsACrispMagentaChecker) {
  REQUIRE_GL();
  RenderFixture r;
  auto& image = r.Make<Image>("Icon", 20, 20, 64, 64);
  image.SetSprite(Sprite::MissingMarker("NoSuchIcon"));
  r.Draw();
  // The image starts at 20 and its squares are 16 pixels, so 24, 40, 60 and 76 fall in columns 0,
  // 1, 2 and 3. A square is magenta where column plus row is even: (76, 76) is 3 + 3, magenta;
  // (60, 76) is 2 + 3, black.
  for (const auto& [x, y, magenta] : {std::tuple{24, 24, true}, std::tuple{40, 24, false}, std::tuple{40, 40, true},
                                      std::tuple{24, 40, false}, std::tuple{76, 76, true}, std::tuple{60, 76, false}}) {
    EXPECT_TRUE(Near(r.At(x, y), magenta ? Rgba{255, 0, 255, 255} : Rgba{0, 0, 0, 255}, 8)) << x << ", " << y;
  }
}

TEST(FrameRendererTest, AWrittenPngReadsBackEqualToTheFrame) {
  REQUIRE_GL();
  RenderFixture r;
  r.Make<Image>("A", 10, 10, 50, 30).SetColor({0.2f, 0.6f, 0.9f, 1});
  auto& text = r.Make<Text>("Label", 60, 50, 120, 40);
  text.SetFont(Font::CreateInstalled("DejaVu Sans"));
  text.SetFontSize(20);
  text.SetText("Screenshot");
  r.Draw();
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "fernwake_frame_renderer_test.png";
  // Only a path is passed, not the frame. The comparison with r.frame below relies on the scene
  // staying as it was since Draw, with no step in between.
  ASSERT_TRUE(WriteScreenshot(path.string()));
  std::ifstream in(path, std::ios::binary);
  // The parentheses around the first argument keep this from being parsed as the declaration of a
  // function.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  DecodedImage decoded;
  std::string error;
  ASSERT_TRUE(DecodePng(bytes, decoded, error)) << error;
  EXPECT_EQ(decoded.width, kWidth);
  EXPECT_EQ(decoded.height, kHeight);
  // Compared byte for byte with no tolerance, since PNG is lossless.
  EXPECT_TRUE(decoded.rgba == r.frame.rgba);
  std::filesystem::remove(path);
}

TEST(FrameRendererTest, FramesAreDrawnOnlyInTheRenderPhaseOfAFrameAskedFor) {
  REQUIRE_GL();
  RenderFixture r;
  r.Make<Image>("A", 10, 10, 50, 30).SetColor({1, 0, 0, 1});
  std::vector<std::string> phases;
  r.fx.Step();
  // A plain step leaves no request waiting, so the one made next is the only one that can fire.
  EXPECT_EQ(Host::Get().PendingFrameRequests(), 0u);
  Host::Get().RequestFrame([&] { phases.push_back(ToString(Host::Get().Phase())); });
  // Three frames run but the callback is expected once: a request is served by a single frame and
  // not repeated.
  r.fx.Step(3);
  EXPECT_EQ(phases, (std::vector<std::string>{"Render"}));
}

// Batching needs no GL: the draw list alone.
TEST(DrawListTest, ConsecutiveGraphicsOfOneTextureShareABatchAndATextureChangeStartsOne) {
  // The fixture itself does not touch the renderer, so it works without a context as long as the
  // test steps the host itself instead of calling Draw.
  RenderFixture r;
  auto a = SpriteOf(Solid(4, 4, {255, 0, 0, 255}));
  auto b = SpriteOf(Solid(4, 4, {0, 255, 0, 255}));
  const char* pattern = "aaabba";  // a, a, a share one batch; b, b the next; a the last
  // The images stand 10 pixels apart and are 8 wide, so none overlap. Even so, the last one must
  // not join the first batch of its texture.
  for (int i = 0; pattern[i] != '\0'; ++i)
    r.Make<Image>("Image", static_cast<float>(10 * i), 10, 8, 8).SetSprite(pattern[i] == 'a' ? a : b);
  r.fx.Step();
  DrawList list;
  DrawListBuilder().BuildCanvas(r.canvas, list);
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].items, 3);
  EXPECT_EQ(list.batches[1].items, 2);
  EXPECT_EQ(list.batches[2].items, 1);
  // The first batch counts as a change too: a, b and a again make 3.
  EXPECT_EQ(list.textureChanges, 3);
  EXPECT_EQ(list.items, 6);
  // A mask between them splits a batch even on the same texture (its scissor differs).
  GameObject& mask = GameObject::Create("Mask", &r.canvasObject);
  mask.Add<RectMask>();
  RectTransform::Ensure(mask).SetSizeDelta({50, 50});
  auto& masked = r.Make<Image>("Masked", 0, 0, 8, 8, &mask);
  masked.SetSprite(a);
  r.fx.Step();
  // The same list is filled again. Four batches, not seven, shows that BuildCanvas starts the list
  // afresh. Texture changes stay at 3 because the masked image uses the texture of the batch
  // before it.
  DrawListBuilder().BuildCanvas(r.canvas, list);
  EXPECT_EQ(list.batches.size(), 4u);
  EXPECT_EQ(list.textureChanges, 3);
}

// Sprite renderers batch in their drawing order and never across it: two sprites of one sheet with
// a sprite of another sheet drawn between them stay two batches around it, so the one between keeps
// its place (an overlap shows the last drawn); sprites cut from one sheet drawn one after the other
// share a batch.
TEST(DrawListTest, SpritesOfOneSheetShareABatchOnlyWhenNothingElseDrawsBetweenThem) {
  RenderFixture r;
  auto& camera = GameObject::Create("Camera").Add<Camera>();
  camera.orthographicSize = 0.6f;  // 100 pixels a unit
  camera.gameObject().transform().SetPosition({1, 0.6f, -10});
  // One sheet with a red and a green sprite side by side; blue on a texture of its own.
  auto sheet = std::make_shared<Texture>(80, 40);
  std::vector<Color32> pixels(80 * 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) pixels[static_cast<size_t>(y * 80 + x)] = x < 40 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
  sheet->SetPixels(std::move(pixels));
  sheet->Apply();
  // Both sprites hold the same Texture object, which is what lets them share a batch; they differ
  // only in the rectangle they cut from it.
  const auto red = Sprite::Create(sheet, {0, 0, 40, 40}, {0, 0}, 100);
  const auto green = Sprite::Create(sheet, {40, 0, 40, 40}, {0, 0}, 100);
  const auto blueTexture = Solid(40, 40, {0, 0, 255, 255});
  const auto blue = Sprite::Create(blueTexture, {0, 0, 40, 40}, {0, 0}, 100);
  // Staggered squares of 40 pixels: (30, 30) lies under all three.
  auto make = [&](const char* name, const std::shared_ptr<Sprite>& sprite, float at) -> SpriteRendererComponent& {
    auto& s = GameObject::Create(name).Add<SpriteRendererComponent>();
    s.sprite = sprite;
    s.gameObject().transform().SetPosition({at, at, 0});
    return s;
  };
  // At 100 pixels a unit the squares start at pixels 0, 10 and 20. They lie at the same depth, so
  // the sorting orders alone decide the sequence.
  auto& redSprite = make("Red", red, 0.0f);
  auto& blueSprite = make("Blue", blue, 0.1f);
  auto& greenSprite = make("Green", green, 0.2f);
  // For example, orders red 0, blue 2, green 1 draw red, green, blue: the two from the sheet are
  // neighbours and share a batch, giving two batches with blue on top. With blue at 1 and green at
  // 2, blue comes between them and there are three.
  struct Case {
    int red, blue, green;  // sorting orders
    std::vector<const Texture*> batches;  // their textures in drawing order
    Rgba top;                             // at (30, 30)
  };
  const Case cases[] = {
      {0, 1, 2, {sheet.get(), blueTexture.get(), sheet.get()}, {0, 255, 0, 255}},
      {2, 1, 0, {sheet.get(), blueTexture.get(), sheet.get()}, {255, 0, 0, 255}},
      {0, 2, 1, {sheet.get(), blueTexture.get()}, {0, 0, 255, 255}},
      {1, 0, 2, {blueTexture.get(), sheet.get()}, {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("orders red " + std::to_string(c.red) + ", blue " + std::to_string(c.blue) + ", green " +
                 std::to_string(c.green));
    redSprite.sortingOrder = c.red;
    blueSprite.sortingOrder = c.blue;
    greenSprite.sortingOrder = c.green;
    r.fx.Step();
    DrawList list;
    DrawListBuilder().BuildFrame(list);
    std::vector<const Texture*> textures;
    for (const DrawBatch& b : list.batches) textures.push_back(b.texture.get());
    EXPECT_EQ(textures, c.batches);
    EXPECT_EQ(list.items, 3);
    EXPECT_EQ(list.textureChanges, static_cast<int>(c.batches.size()));
    // The batch checks above need no context, so only the pixels and draw statistics of this case
    // are passed over.
    if (!FrameRenderer::Get().Available()) continue;
    // Renders the list just checked rather than building a new one, so the statistics below belong
    // to it: one draw call for each batch.
    ASSERT_TRUE(FrameRenderer::Get().Render(list, kWidth, kHeight, r.frame));
    EXPECT_TRUE(Near(r.At(30, 30), c.top)) << "the last drawn is on top";
    EXPECT_EQ(FrameRenderer::Get().lastStats().drawCalls, static_cast<int>(c.batches.size()));
    EXPECT_EQ(FrameRenderer::Get().lastStats().textureChanges, static_cast<int>(c.batches.size()));
  }
}

}  // namespace
}  // namespace host

namespace fernwake_draw_list_culling {
using namespace host;

// A UI camera stacked over the island camera draws the UI layer's renderers only: the island's
// sprites are not drawn a second time through it.
TEST(DrawListTest, ACameraDrawsOnlyTheRenderersOfItsCullingMask) {
  HeadlessHost fx;
  auto& island = GameObject::Create("IslandCamera").Add<Camera>();
  island.gameObject().transform().SetPosition({0, 0, -10});
  auto& ui = GameObject::Create("UICamera").Add<Camera>();
  ui.gameObject().transform().SetPosition({0, 0, -10});
  ui.depth = 1;
  // The UI camera draws as part of the island camera's stack, so a renderer that both masks let
  // through appears twice in the list.
  island.cameraStack.emplace_back(&ui);
  const std::shared_ptr<Sprite> sprite = Sprite::Create(Texture::whiteTexture(), Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 4);
  GameObject::Create("Ground").Add<SpriteRendererComponent>().sprite = sprite;
  GameObject& badge = GameObject::Create("Badge");
  // The badge is on the UI layer while the ground keeps the layer it was made with, so the masks
  // can tell them apart.
  badge.SetLayer(LayerMask::NameToLayer("UI"));
  badge.Add<SpriteRendererComponent>().sprite = sprite;
  struct Case {
    // In the second case the island camera leaves out the badge and the UI camera takes nothing
    // else, so ground and badge are drawn once each, 2 items. With empty masks neither camera
    // draws anything.
    LayerMask islandMask;
    LayerMask uiMask;
    int items;
  };
  const LayerMask uiLayer = LayerMask::GetMask({"UI"});
  const Case cases[] = {
      {LayerMask::Everything(), LayerMask::Everything(), 4},  // each camera draws both
      {LayerMask::Everything().Without(LayerMask::NameToLayer("UI")), uiLayer, 2},
      {LayerMask::Nothing(), LayerMask::Nothing(), 0},
  };
  for (const Case& c : cases) {
    island.cullingMask = c.islandMask;
    ui.cullingMask = c.uiMask;
    DrawList list;
    DrawListBuilder().BuildFrame(list);
    EXPECT_EQ(list.items, c.items);
  }
}

}  // namespace fernwake_draw_list_culling
