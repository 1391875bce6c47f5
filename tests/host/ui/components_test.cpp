// Images, texts, canvases with their scaler, canvas groups and rect masks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/core/game_object.h"
#include "host/loop/screen.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_group.h"
#include "host/ui/canvas_scaler.h"
#include "host/ui/image.h"
#include "host/ui/rect_mask.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace host {
namespace {

// A 100 x 100 texture with a 40 x 40 sprite at (10, 20) and a border of 5, 6, 7, 8 pixels.
std::shared_ptr<Sprite> BorderedSprite() {
  // The sprite has 100 pixels per unit, which matches the canvas's reference until a test changes
  // it, so one sprite pixel is one canvas unit in the meshes below.
  auto s = Sprite::Create(std::make_shared<Texture>(100, 100), {10, 20, 40, 40}, {0.5f, 0.5f}, 100);
  // The order is left, bottom, right, top. On an 80 x 60 image this puts the inner columns at -40
  // + 5 = -35 and 40 - 7 = 33, and the inner rows at -30 + 6 = -24 and 30 - 8 = 22.
  s->border = {5, 6, 7, 8};
  return s;
}

// A sliced image is a grid of three by three quads, and leaving out the centre takes one away
// without moving any edge. In the narrow case 6 units have to hold borders of 12, so both are
// halved to 2.5 and 3.5 and meet at -0.5. The middle column then has no width, but its quads are
// still there: nine quads on three distinct columns.
TEST(Image, SimpleAndSlicedMeshes) {
  struct Case {
    const char* name;
    Image::Type type;
    bool fillCenter;
    Vector2 size;
    size_t quads;
    std::vector<float> xs, ys;  // the distinct vertex columns and rows, left and bottom first
  } cases[] = {
      {"simple", Image::Type::Simple, true, {80, 60}, 1, {-40, 40}, {-30, 30}},
      {"sliced", Image::Type::Sliced, true, {80, 60}, 9, {-40, -35, 33, 40}, {-30, -24, 22, 30}},
      {"sliced without centre", Image::Type::Sliced, false, {80, 60}, 8, {-40, -35, 33, 40}, {-30, -24, 22, 30}},
      // Narrower than its side borders (5 + 7): both shrink in proportion and meet.
      {"sliced, too narrow", Image::Type::Sliced, true, {6, 60}, 9, {-3, -0.5f, 3}, {-30, -24, 22, 30}},
      {"tiled draws as simple for now", Image::Type::Tiled, true, {80, 60}, 1, {-40, 40}, {-30, 30}},
  };
  for (const auto& c : cases) {
    UiFixture ui;
    Image& image = ui.Make<Image>("Image", c.size);
    image.SetSprite(BorderedSprite());
    image.SetType(c.type);
    image.SetFillCenter(c.fillCenter);
    // Setters only change the state; the mesh is read after a frame has run.
    ui.fx.Step();
    const VertexBuffer& mesh = image.mesh();
    // Quads do not share vertices: each brings four of its own and six indices for two triangles.
    ASSERT_EQ(mesh.vertexCount(), 4 * c.quads) << c.name;
    ASSERT_EQ(mesh.indexCount(), 6 * c.quads) << c.name;
    std::vector<float> xs, ys;
    for (const auto& v : mesh.vertices()) {
      // Compares exactly, so the two inner columns of the narrow case count as one only because
      // both come out as the same float.
      if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
      if (std::find(ys.begin(), ys.end(), v.position.y) == ys.end()) ys.push_back(v.position.y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    ASSERT_EQ(xs.size(), c.xs.size()) << c.name;
    ASSERT_EQ(ys.size(), c.ys.size()) << c.name;
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-4) << c.name;
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.ys[i], 1e-4) << c.name;
  }
}

TEST(Image, TextureCoordinatesAndSizes) {
  UiFixture ui;
  Image& image = ui.Make<Image>("Image", {80, 60});
  image.SetSprite(BorderedSprite());
  image.SetColor({1, 0, 0, 1});
  ui.fx.Step();
  // Lower-left, upper-left, upper-right, lower-right of the sprite's texture rectangle.
  const auto& v = image.mesh().vertices();
  // The sprite's rectangle divided by the texture's size of 100: x runs from 10 to 50 and y from
  // 20 to 60.
  EXPECT_EQ(v[0].uv0, (Vector2{0.1f, 0.2f}));
  EXPECT_EQ(v[1].uv0, (Vector2{0.1f, 0.6f}));
  EXPECT_EQ(v[2].uv0, (Vector2{0.5f, 0.6f}));
  EXPECT_EQ(v[3].uv0, (Vector2{0.5f, 0.2f}));
  EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(image.mainTexture(), image.sprite()->texture);

  EXPECT_FLOAT_EQ(image.preferredWidth(), 40);
  image.SetType(Image::Type::Sliced);
  // Sliced, an image can shrink until only its borders are left: 5 + 7 wide and 6 + 8 high.
  EXPECT_FLOAT_EQ(image.preferredWidth(), 12);
  EXPECT_FLOAT_EQ(image.preferredHeight(), 14);
  ui.canvas.SetReferencePixelsPerUnit(50);  // two sprite pixels per unit
  // The 14 border pixels are scaled by 50 / 100.
  EXPECT_FLOAT_EQ(image.preferredHeight(), 7);
  // The fill amount is clamped to at most 1.
  image.SetFillAmount(3);
  EXPECT_EQ(image.fillAmount(), 1);

  image.SetSprite(nullptr);
  ui.fx.Step();
  ASSERT_EQ(image.mesh().vertexCount(), 4u) << "a plain quad of its colour";
  // Without a sprite the quad spans the whole 0 to 1 range of texture coordinates.
  EXPECT_EQ(image.mesh().vertices()[2].uv0, (Vector2{1, 1}));
}

TEST(Text, BuildsTheGeneratorsQuadsInCanvasUnits) {
  UiFixture ui;
  // With this scale a font size of 20 is generated at 40 pixels, to be sharp on the screen, and
  // whatever is measured there is divided by 2 to get back to canvas units.
  ui.canvas.SetScaleFactor(2);
  Text& text = ui.Make<Text>("Label", {200, 50});
  text.SetFont(Font::CreateInstalled("DejaVu Sans"));
  text.SetFontSize(20);
  text.SetText("Hi <b>there</b>");
  int layoutChanges = 0;
  struct Counter {
    int* n;
    void Hit() { ++*n; }
  } counter{&layoutChanges};
  // Subscribed after the setup, so the font, the size and the first text are not counted.
  text.layoutDirtied.Subscribe({&counter, &Counter::Hit});
  ui.fx.Step();

  // Seven visible glyphs; the generator laid them out at 40 pixels, the mesh holds units.
  ASSERT_EQ(text.mesh().vertexCount(), 28u);
  const auto& generated = text.cachedTextGenerator().verts();
  ASSERT_EQ(generated.size(), 28u);
  EXPECT_FLOAT_EQ(text.mesh().vertices()[5].position.x, generated[5].position.x / 2);
  EXPECT_FLOAT_EQ(text.mesh().vertices()[5].position.y, generated[5].position.y / 2);
  // Measured with zero extents, since the preferred width asks what the text wants and not what
  // its rectangle allows.
  const float at40 = text.cachedTextGeneratorForLayout().GetPreferredWidth(
      "Hi <b>there</b>", text.GetGenerationSettings({0, 0}));
  EXPECT_FLOAT_EQ(text.preferredWidth(), at40 / 2);
  // A single line, so the height is one line height of the font at 40 pixels, halved.
  EXPECT_NEAR(text.preferredHeight(), Font::CreateInstalled("DejaVu Sans")->Metrics(40, false).lineHeight / 2, 1e-3);

  text.SetText("Hi <b>there</b>");
  EXPECT_EQ(layoutChanges, 0) << "the same string changes nothing";
  // A new string reports one layout change at once; the mesh follows in the next frame with three
  // glyphs.
  text.SetText("Bye");
  EXPECT_EQ(layoutChanges, 1);
  ui.fx.Step();
  EXPECT_EQ(text.mesh().vertexCount(), 12u);
}

TEST(Text, WithoutAFontFaceItDrawsNothing) {
  UiFixture ui;
  Text& text = ui.Make<Text>("Label", {200, 50});
  text.SetText("abc");
  ui.fx.Step();
  // No font was set at all: the text is kept, and the mesh stays empty.
  EXPECT_EQ(text.mesh().vertexCount(), 0u);
  // A font whose file cannot be read still gives an object that can be assigned. The text then
  // draws nothing, and the log names the file.
  text.SetFont(Font::Load("Gone", "/nonexistent/Gone.ttf"));
  ui.fx.Step();
  EXPECT_EQ(text.mesh().vertexCount(), 0u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "Gone.ttf"));
}

// The reference is 800 x 600, so a 1600 x 300 screen is twice as wide and half as high. A match of
// 0 takes the width's ratio, 1 takes the height's, and values between blend them on a logarithmic
// scale, where 2 and 0.5 cancel out to 1. Constant pixel size ignores the screen and uses the
// factor of 1.5 set below.
TEST(Canvas, ARootCanvasCoversTheScreenThroughItsScaler) {
  struct Case {
    int width, height;
    CanvasScaler::ScaleMode mode;
    float match;
    float scale;
  } cases[] = {
      {1600, 1200, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, 2},
      {1600, 300, CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, 0.5f},
      {1600, 300, CanvasScaler::ScaleMode::ScaleWithScreenSize, 0.5f, 1},  // 2^((1 + -1) / 2)
      {1600, 300, CanvasScaler::ScaleMode::ScaleWithScreenSize, 7, 0.5f},  // clamped to height
      {1600, 300, CanvasScaler::ScaleMode::ConstantPixelSize, 0, 1.5f},
  };
  for (const auto& c : cases) {
    UiFixture ui;
    Screen::Facts().width = c.width;
    Screen::Facts().height = c.height;
    auto& scaler = ui.canvasObject.Add<CanvasScaler>();
    scaler.uiScaleMode = c.mode;
    scaler.referenceResolution = {800, 600};
    scaler.matchWidthOrHeight = c.match;
    scaler.scaleFactor = 1.5f;
    ui.fx.Step();
    EXPECT_FLOAT_EQ(ui.canvas.scaleFactor(), c.scale) << c.width << "x" << c.height << " match " << c.match;
    const auto corners = ui.canvas.rectTransform().GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-3);
    EXPECT_NEAR(corners[0].y, 0, 1e-3);
    // World corners are in pixels whatever the scale is, since the rectangle's size and the scale
    // balance: at 0.5 the 1600 x 300 screen is 3200 x 600 units.
    EXPECT_NEAR(corners[2].x, c.width, 1e-2);
    EXPECT_NEAR(corners[2].y, c.height, 1e-2);
    EXPECT_EQ(ui.canvas.pixelRect(), (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
    // Turning the scaler off gives the canvas its plain scale of 1 back, without waiting for a
    // frame.
    scaler.SetEnabled(false);
    EXPECT_EQ(ui.canvas.scaleFactor(), 1);
  }
}

TEST(Canvas, WithACameraItFillsTheCamerasViewAtThePlaneDistance) {
  UiFixture ui;
  Screen::Facts().width = 1000;
  Screen::Facts().height = 500;
  GameObject& eye = GameObject::Create("Camera");
  eye.transform().SetPosition({3, 4, -10});
  auto& camera = eye.Add<Camera>();
  camera.rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  ui.canvas.worldCamera = &camera;
  ui.canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  ui.canvas.SetScaleFactor(2);
  // Read without a step: the canvas follows its camera and scale as soon as it is asked.
  EXPECT_EQ(ui.canvas.pixelRect(), (Rect{500, 0, 500, 500}));
  // The camera's 500 x 500 pixels divided by the scale factor of 2.
  EXPECT_EQ(ui.canvas.rectTransform().rect().size(), (Vector2{250, 250}));
  const auto corners = ui.canvas.rectTransform().GetWorldCorners();
  // The view is square and 10 units high, centred on the camera at (3, 4), which gives x from -2
  // to 8 and y from -1 to 9. The plane lies 100 units ahead of z = -10, so at 90.
  const Vector3 expected[] = {{-2, -1, 90}, {-2, 9, 90}, {8, 9, 90}, {8, -1, 90}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-4) << i;
    EXPECT_NEAR(corners[i].z, expected[i].z, 1e-4) << i;
  }
  // The way back: the upper right corner has to land on the upper right of the screen, not of a
  // 500 pixel wide view.
  const Vector3 screen = camera.WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(screen.x, 1000, 1e-2);
  EXPECT_NEAR(screen.y, 500, 1e-2);
}

TEST(Canvas, NestedCanvasesSortAndScaleWithTheirRoot) {
  UiFixture ui;
  ui.canvas.SetSortingOrder(5);
  ui.canvas.SetScaleFactor(3);
  GameObject& nestedObject = GameObject::Create("Nested", &ui.canvasObject);
  Canvas& nested = nestedObject.Add<Canvas>();
  nested.SetSortingOrder(9);
  EXPECT_FALSE(nested.isRootCanvas());
  EXPECT_EQ(&nested.rootCanvas(), &ui.canvas);
  // The nested canvas keeps the 9 it was given but reports its root's order until it overrides
  // sorting. Its scale comes from the root in either case.
  EXPECT_EQ(nested.sortingOrder(), 5);
  nested.overrideSorting = true;
  EXPECT_EQ(nested.sortingOrder(), 9);
  EXPECT_EQ(nested.scaleFactor(), 3);
  // A graphic below the nested canvas draws there, not on the root.
  Image& image = ui.Make<Image>("Image", {10, 10}, &nestedObject);
  ui.fx.Step();
  EXPECT_EQ(image.canvas(), &nested);
  EXPECT_EQ(nested.graphics(), (std::vector<Graphic*>{&image}));
  EXPECT_TRUE(ui.canvas.graphics().empty());
}

// Alpha multiplies down the tree, 0.5 * 0.5 = 0.25, while one group that is not interactable is
// enough to switch off what lies below. Ignoring the parents cuts off the outer group's alpha and
// flags together. Raycasts stay blocked throughout, because no group here clears that flag.
TEST(CanvasGroup, AlphaAndFlagsCombineDownTheTree) {
  struct Case {
    const char* name;
    bool ignoreParents;
    bool innerEnabled;
    float alpha;
    bool interactable, blocks;
  } cases[] = {
      {"both groups", false, true, 0.25f, false, true},
      {"inner ignores the outer", true, true, 0.5f, true, true},
      {"inner disabled", false, false, 0.5f, false, true},
  };
  for (const auto& c : cases) {
    UiFixture ui;
    auto& outer = ui.canvasObject.Add<CanvasGroup>();
    outer.alpha = 0.5f;
    outer.interactable = false;
    GameObject& panel = GameObject::Create("Panel", &ui.canvasObject);
    auto& inner = panel.Add<CanvasGroup>();
    // A disabled group gets a different alpha so that counting it by mistake would show: 0.5 * 0.1
    // = 0.05 instead of 0.5.
    inner.alpha = c.innerEnabled ? 0.5f : 0.1f;
    inner.ignoreParentGroups = c.ignoreParents;
    inner.SetEnabled(c.innerEnabled);
    GameObject& leaf = GameObject::Create("Leaf", &panel);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), c.alpha) << c.name;
    EXPECT_EQ(CanvasGroup::InteractableFor(leaf), c.interactable) << c.name;
    EXPECT_EQ(CanvasGroup::BlocksRaycastsFor(leaf), c.blocks) << c.name;
  }
}

// Groups are read into a small fixed room; an object with more still counts every one.
TEST(CanvasGroup, EveryGroupOfAnObjectCountsHoweverManyItHas) {
  for (int count : {1, 4, 5, 7}) {
    UiFixture ui;
    GameObject& panel = GameObject::Create("Panel", &ui.canvasObject);
    CanvasGroup* last = nullptr;
    // Only the last group is changed afterwards, so a reading that stops early would still see
    // full alpha and an interactable leaf.
    for (int i = 0; i < count; ++i) last = &panel.Add<CanvasGroup>();
    GameObject& leaf = GameObject::Create("Leaf", &panel);
    EXPECT_TRUE(CanvasGroup::InteractableFor(leaf)) << count;
    last->interactable = false;
    last->alpha = 0.5f;
    EXPECT_FALSE(CanvasGroup::InteractableFor(leaf)) << count;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(leaf), 0.5f) << count;
  }
}

TEST(RectMask, ClipsTheGraphicsBelowToTheOverlapOfItsMasks) {
  UiFixture ui;
  Screen::Facts().width = 200;
  Screen::Facts().height = 200;
  // Lets the canvas take up the 200 x 200 screen before the masks are placed.
  ui.fx.Step();
  GameObject& outerObject = GameObject::Create("Outer", &ui.canvasObject);
  RectTransform::Ensure(outerObject).SetSizeDelta({100, 100});
  auto& outer = outerObject.Add<RectMask>();
  GameObject& innerObject = GameObject::Create("Inner", &outerObject);
  RectTransform::Ensure(innerObject).SetSizeDelta({40, 200});
  innerObject.Add<RectMask>();
  Image& inside = ui.Make<Image>("Inside", {10, 10}, &innerObject);
  Image& outside = ui.Make<Image>("Outside", {10, 10}, &innerObject);
  outside.rectTransform().SetAnchoredPosition({0, 80});
  Image& free = ui.Make<Image>("Free", {10, 10});

  // The screen canvas centres both masks at (100, 100).
  EXPECT_EQ(inside.clipRect(), (Rect{80, 50, 40, 100}));
  EXPECT_FALSE(inside.culled());
  // Its middle is at y = 180, so it spans 175 to 185 and lies wholly above the overlap's upper
  // edge of 150.
  EXPECT_TRUE(outside.culled());
  // With no mask above it there is no clip rectangle at all, which differs from an empty one.
  EXPECT_FALSE(free.clipRect().has_value());
  outer.SetEnabled(false);
  // A disabled mask drops out of the overlap at once, leaving the inner mask's own rectangle.
  EXPECT_EQ(inside.clipRect(), (Rect{80, 0, 40, 200}));
  EXPECT_TRUE(outer.IsRaycastLocationValid({100, 140}));
}

}  // namespace
}  // namespace host
