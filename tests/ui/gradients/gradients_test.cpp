/*
 * Checks what the gradient components write into meshes and how named gradient styles are looked
 * up. The drawing tests add a component to a new element, set its gradient, rebuild the geometry
 * and compare vertex positions and colours with hand-derived ones. The style tests fill an asset
 * collection, call Initialize on it and then ask for a style by its enum value. Log capture makes
 * the lookup's warnings and errors part of the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/core/log.h"
#include "ui/gradients/background_gradient.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

const host::Color kRed{1, 0, 0, 1};
const host::Color kBlue{0, 0, 1, 1};

host::Color32 C32(host::Color c) { return static_cast<host::Color32>(c); }

class GradientsTest : public ::testing::Test {
 protected:
  // Each call makes a separate element. The default size of 100 × 100 gives edges at ±50, which
  // the position checks rely on.
  host::GameObject& Element(host::Vector2 size = {100, 100}) {
    host::GameObject& object = ui.Element("Frame");
    host::RectTransform::Ensure(object).SetSizeDelta(size);
    return object;
  }
  testing::UiFixture ui;
};

TEST_F(GradientsTest, BackgroundGradientDrawsARowPerKey) {
  host::GameObject& object = Element();
  auto& background = object.Add<BackgroundGradient>();
  host::Gradient g;
  // The colour keys sit at 0 and 1; the alpha key at time 0.5 adds the third row, so a row appears
  // even for a time that only an alpha key has.
  g.SetKeys({{kRed, 0}, {kBlue, 1}}, {{0.5f, 0.5f}});
  background.SetGradient(g);
  struct Case {
    GradientStyle style;
    // The six indices of the first band. Vertices come in pairs per key time, so 0 and 1 belong to
    // time 0, and 2 and 3 to time 0.5; both styles join these four, but in a different order.
    std::vector<int> firstBand;
  } cases[] = {{GradientStyle::Vertical, {0, 1, 2, 2, 1, 3}}, {GradientStyle::Horizontal, {2, 0, 1, 1, 3, 2}}};
  for (const Case& c : cases) {
    background.SetGradientStyle(c.style);
    background.UpdateGeometry();
    const auto& mesh = background.mesh();
    // Times 0, 0.5, 1: three rows, two bands.
    ASSERT_EQ(mesh.vertexCount(), 6u);
    ASSERT_EQ(mesh.indexCount(), 12u);
    EXPECT_EQ(std::vector<int>(mesh.indices().begin(), mesh.indices().begin() + 6), c.firstBand);
    const host::UiVertex& middle = mesh.vertices()[2];
    EXPECT_EQ(middle.color, C32(g.Evaluate(0.5f)));
    if (c.style == GradientStyle::Vertical) {
      EXPECT_FLOAT_EQ(mesh.vertices()[0].position.y, 50);  // time 0 at the top
      EXPECT_FLOAT_EQ(middle.position.y, 0);
      EXPECT_FLOAT_EQ(mesh.vertices()[5].position.y, -50);
    } else {
      EXPECT_FLOAT_EQ(mesh.vertices()[0].position.x, -50);
      EXPECT_FLOAT_EQ(middle.position.x, 0);
    }
  }
}

TEST_F(GradientsTest, BackgroundWithoutTwoColourKeysDrawsNothing) {
  auto& background = Element().Add<BackgroundGradient>();
  background.UpdateGeometry();
  EXPECT_EQ(background.mesh().vertexCount(), 0u);
  host::Gradient g;
  // One colour key is a gradient that exists but has no second colour to make a band with, so the
  // mesh must stay empty here too.
  g.SetKeys({{kRed, 0}}, {});
  background.SetGradient(g);
  background.UpdateGeometry();
  EXPECT_EQ(background.mesh().vertexCount(), 0u);
}

TEST_F(GradientsTest, UIGradientFadesOverTheBounds) {
  struct Case {
    const char* name;
    GradientStyle style;
    // Vertical adds the offset to the height fraction, 0 at the bottom and 1 at the top, and
    // clamps: 0 + 0.25 leaves a quarter of red at the bottom, 1 + 0.25 is full red. Horizontal
    // counts towards the second colour instead, so an offset of 2 turns everything blue.
    float offset;
    host::Vector2 size;
    // The colour at the top-left and the bottom-right corner of the quad.
    host::Color topLeft, bottomRight;
  } cases[] = {
      {"vertical", GradientStyle::Vertical, 0, {100, 100}, kRed, kBlue},
      {"an offset of a quarter gives the top colour from three quarters up", GradientStyle::Vertical, 0.25f,
       {100, 100}, kRed, host::Color::Lerp(kBlue, kRed, 0.25f)},
      {"horizontal puts the top colour at the left", GradientStyle::Horizontal, 0, {100, 100}, kRed, kBlue},
      // Every vertex on one line: the offset alone decides, and no colour is NaN.
      {"flat graphic, vertical", GradientStyle::Vertical, 0.5f, {100, 0}, host::Color::Lerp(kBlue, kRed, 0.5f),
       host::Color::Lerp(kBlue, kRed, 0.5f)},
      {"thin graphic, horizontal", GradientStyle::Horizontal, 2, {0, 100}, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::GameObject& object = Element(c.size);
    object.Add<host::Graphic>();
    auto& gradient = object.Add<UIGradient>();
    gradient.SetGradientStyle(c.style);
    gradient.ChangeGradient(kRed, kBlue, c.offset);
    object.Get<host::Graphic>()->UpdateGeometry();
    const auto& v = object.Get<host::Graphic>()->mesh().vertices();
    // Six vertices, not four: corners 0 and 2 occur twice in the triangle list. Position 1 is then
    // corner 1, and position 4 is corner 3.
    ASSERT_EQ(v.size(), 6u);
    // Triangle list of the quad (0, 1, 2), (2, 3, 0): lower-left, upper-left, upper-right, ..., lower-right.
    EXPECT_EQ(v[1].color, C32(c.topLeft));
    EXPECT_EQ(v[4].color, C32(c.bottomRight));
  }
}

TEST_F(GradientsTest, TextGradientRepeatsOnEveryCharacter) {
  host::GameObject& object = Element();
  auto& graphic = object.Add<host::Graphic>();
  auto& gradient = object.Add<UITextGradient>();
  gradient.ChangeGradient(kRed, kBlue, 0);
  graphic.UpdateGeometry();
  const auto& v = graphic.mesh().vertices();
  ASSERT_EQ(v.size(), 6u);
  for (size_t i = 0; i < v.size(); ++i) {
    // The blend factor comes from the vertex's entry in the table, not from the graphic's bounds:
    // a y of 0 gives blue and a y of 1 gives red.
    const float f = UITextGradient::VerticesPositions[i].y;
    EXPECT_EQ(v[i].color, C32(kBlue + (kRed - kBlue) * f));
  }
}

TEST_F(GradientsTest, NamedStylesComeFromTheCollections) {
  host::LogCapture log;
  BannerGradientAssetCollection banners;
  FrameGradientAssetCollection frames;
  host::Gradient g;
  g.SetKeys({{kRed, 0}, {kBlue, 1}}, {});
  banners.Assets().emplace_back(BannerGradientType::Blue,
                                std::make_shared<const BannerGradientSettings>(BannerGradientSettings{BannerGradientType::Blue, g}));
  FrameGradientSettings rare{FrameGradientType::PolaroidRare, kRed, kBlue, 0.1f, kRed, TextStyleType::GoldGr};
  frames.Assets().emplace_back(FrameGradientType::PolaroidRare, std::make_shared<const FrameGradientSettings>(rare));
  // Runs after the entries are added and before the first ApplyStyle, which receives just an enum
  // value and no collection.
  banners.Initialize();
  frames.Initialize();

  auto& banner = Element().Add<BannerGradient>();
  banner.ApplyStyle(BannerGradientType::None);
  EXPECT_FALSE(banner.gradient());
  banner.ApplyStyle(BannerGradientType::Blue);
  EXPECT_EQ(banner.bannerGradientType(), BannerGradientType::Blue);
  ASSERT_TRUE(banner.gradient());
  EXPECT_EQ(banner.gradient()->colorKeys().size(), 2u);

  host::GameObject& object = Element();
  object.Add<host::Graphic>();
  auto& frame = object.Add<FrameGradient>();
  frame.ApplyStyle(FrameGradientType::PolaroidRare);
  EXPECT_EQ(frame.frameGradientType(), FrameGradientType::PolaroidRare);
  EXPECT_FLOAT_EQ(frame.colorFadeOffset(), 0.1f);
  // None and a missing style leave it.
  frame.ApplyStyle(FrameGradientType::None);
  frame.ApplyStyle(FrameGradientType::Green);
  EXPECT_EQ(frame.frameGradientType(), FrameGradientType::PolaroidRare);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "Couldn't find asset 'Green'"));
}

TEST_F(GradientsTest, FrameGradientOfABuildingRarity) {
  host::LogCapture log;
  FrameGradientAssetCollection frames;
  for (FrameGradientType type :
       {FrameGradientType::PolaroidCommon, FrameGradientType::PolaroidRare, FrameGradientType::PolaroidLegendary}) {
    frames.Assets().emplace_back(type, std::make_shared<const FrameGradientSettings>(FrameGradientSettings{type}));
  }
  frames.Initialize();
  using foundation::BuildingRarity;
  struct Case {
    BuildingRarity rarity;
    // Special has a name but no frame of its own, and 9 and -1 have no name either; all three fall
    // back to the common frame and log one error.
    FrameGradientType expected;
    const char* error;  // nullptr: none
  } cases[] = {
      {BuildingRarity::Common, FrameGradientType::PolaroidCommon, nullptr},
      {BuildingRarity::Rare, FrameGradientType::PolaroidRare, nullptr},
      {BuildingRarity::Legendary, FrameGradientType::PolaroidLegendary, nullptr},
      {BuildingRarity::Special, FrameGradientType::PolaroidCommon, "Invalid BuildingRarity: Special"},
      {static_cast<BuildingRarity>(9), FrameGradientType::PolaroidCommon, "Invalid BuildingRarity: 9"},
      {static_cast<BuildingRarity>(-1), FrameGradientType::PolaroidCommon, "Invalid BuildingRarity: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rarity));
    // One capture serves all cases, so it is emptied first; otherwise the error counts would add
    // up from case to case.
    log.Clear();
    auto settings = FrameGradientAssetCollection::GetAsset(c.rarity);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->frameGradientType, c.expected);
    if (c.error == nullptr) {
      EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
    } else {
      EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
      EXPECT_TRUE(log.Contains(host::LogLevel::Error, c.error));
    }
  }
}

TEST_F(GradientsTest, RayVariantsColourTheirRays) {
  host::GameObject& object = Element();
  object.Add<host::Graphic>();
  auto& ray = Element().Add<host::Image>();
  auto& rays = object.Add<Rays>(std::vector<host::Ref<host::Image>>{&ray}, nullptr);
  auto& frame = object.Add<FrameGradientWithRays>();
  // Linked before ApplyStyle, so the style has rays to colour.
  frame.SetRays(&rays);
  // Green for the rays differs from the red and blue of the gradient, so a mix-up of the fields
  // would show.
  FrameGradientSettings settings{FrameGradientType::Generic, kRed, kBlue, 0, host::Color{0, 1, 0, 1}};
  frame.ApplyStyle(settings);
  EXPECT_EQ(ray.color(), (host::Color{0, 1, 0, 1}));
  EXPECT_EQ(frame.topColor(), kRed);
  // Without a tweener the animation calls do nothing.
  frame.StartAnimation();
  // No assertion follows: the check is that both calls return with the tweener missing.
  frame.StopAnimation();
}

}  // namespace
}  // namespace fernwake::ui
