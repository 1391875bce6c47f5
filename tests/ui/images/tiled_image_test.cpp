/*
 * Checks the mesh a tiled image draws: where each tile lies, which part of the sprite it shows and
 * how many tiles there are. Tiled builds an image with its lower-left corner at the origin, Quads
 * rebuilds its geometry and turns every four vertices into one quad, and the tests compare those
 * quads with worked positions. The captured log shows when tiles had to be enlarged.
 */
#include "ui/images/tiled_image.h"

#include <gtest/gtest.h>

#include <string>

#include "host/core/log.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

// A quad's corners as drawn: x and y of lower-left and upper-right, u and v of the same corners.
struct Quad {
  float x0, y0, x1, y1, u0, v0, u1, v1;
};

class TiledImageTest : public ::testing::Test {
 protected:
  // A sprite of w × h pixels drawn at one pixel per unit (the canvas reference is 100).
  TiledImage& Tiled(host::Vector2 rect, float w = 10, float h = 10, RectOffset padding = {},
                    std::vector<host::Vector2> offsets = {}) {
    host::GameObject& object = ui.Element("Bricks");
    auto& t = host::RectTransform::Ensure(object);
    t.SetPivot({0, 0});
    t.SetSizeDelta(rect);
    TiledImage& image = object.Add<TiledImage>(padding, std::move(offsets));
    image.SetSprite(host::Sprite::Create(nullptr, {0, 0, w, h}, {0.5f, 0.5f}, 100));
    image.SetType(host::Image::Type::Tiled);
    return image;
  }
  static std::vector<Quad> Quads(TiledImage& image) {
    image.UpdateGeometry();
    std::vector<Quad> quads;
    const auto& v = image.mesh().vertices();
    // Vertex i + 2 is the corner opposite vertex i. The bound is written as i + 3 < size because
    // size − 3 would wrap around on an empty mesh.
    for (size_t i = 0; i + 3 < v.size(); i += 4) {
      quads.push_back({v[i].position.x, v[i].position.y, v[i + 2].position.x, v[i + 2].position.y, v[i].uv0.x,
                       v[i].uv0.y, v[i + 2].uv0.x, v[i + 2].uv0.y});
    }
    return quads;
  }

  testing::UiFixture ui;
  host::LogCapture log;
};

TEST_F(TiledImageTest, TilesCoverTheAreaAndCutTheLastOnes) {
  struct Case {
    const char* name;
    host::Vector2 rect;
    // With 2 on the left and right the pitch is 2 + 10 + 2 = 14, so 28 units hold two tiles and
    // the second starts at 14 + 2 = 16.
    RectOffset padding;
    // A shift per row that does not add tiles: with −4 the row of 20 ÷ 10 = 2 tiles starts at −4,
    // and the first one keeps 0 to 6 with u from 4 ÷ 10 = 0.4.
    std::vector<host::Vector2> offsets;
    size_t count;
    std::vector<std::pair<size_t, Quad>> checked;
  } cases[] = {
      {"last column cut in half",
       {35, 10},
       {},
       {},
       4,
       {{0, {0, 0, 10, 10, 0, 0, 1, 1}}, {3, {30, 0, 35, 10, 0, 0, 0.5f, 1}}}},
      {"padding widens the pitch and insets each tile",
       {28, 10},
       {2, 2, 0, 0},
       {},
       2,
       {{0, {2, 0, 12, 10, 0, 0, 1, 1}}, {1, {16, 0, 26, 10, 0, 0, 1, 1}}}},
      {"every second row moves right and is cut at the right edge",
       {30, 20},
       {},
       {{0, 0}, {5, 0}},
       6,
       {{2, {20, 0, 30, 10, 0, 0, 1, 1}}, {3, {5, 10, 15, 20, 0, 0, 1, 1}}, {5, {25, 10, 30, 20, 0, 0, 0.5f, 1}}}},
      {"a negative offset cuts the first tile at the start",
       {20, 10},
       {},
       {{-4, 0}},
       2,
       {{0, {0, 0, 6, 10, 0.4f, 0, 1, 1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiledImage& image = Tiled(c.rect, 10, 10, c.padding, c.offsets);
    const auto quads = Quads(image);
    ASSERT_EQ(quads.size(), c.count);
    for (const auto& [index, q] : c.checked) {
      SCOPED_TRACE(index);
      const Quad& got = quads[index];
      EXPECT_FLOAT_EQ(got.x0, q.x0);
      EXPECT_FLOAT_EQ(got.y0, q.y0);
      EXPECT_FLOAT_EQ(got.x1, q.x1);
      EXPECT_FLOAT_EQ(got.y1, q.y1);
      EXPECT_NEAR(got.u0, q.u0, 1e-5);
      EXPECT_NEAR(got.v0, q.v0, 1e-5);
      EXPECT_NEAR(got.u1, q.u1, 1e-5);
      EXPECT_NEAR(got.v1, q.v1, 1e-5);
    }
  }
}

TEST_F(TiledImageTest, BordersInsetTheAreaAndAreNotDrawn) {
  TiledImage& image = Tiled({30, 30}, 10, 10);
  auto sprite = host::Sprite::Create(nullptr, {0, 0, 10, 10}, {0.5f, 0.5f}, 100);
  // The border is taken off the sprite as well as the area, so a tile shrinks from 10 to 10 − 2 −
  // 2 = 6.
  sprite->border = {2, 2, 2, 2};
  image.SetSprite(sprite);
  const auto quads = Quads(image);
  // A 26 × 26 area of 6 × 6 tiles: 5 × 5, the last ones cut.
  ASSERT_EQ(quads.size(), 25u);
  EXPECT_FLOAT_EQ(quads[0].x0, 2);
  EXPECT_FLOAT_EQ(quads[0].y0, 2);
  EXPECT_FLOAT_EQ(quads[24].x1, 28);
  EXPECT_FLOAT_EQ(quads[24].y1, 28);
}

TEST_F(TiledImageTest, TooManyTilesGrowUnderTheVertexLimit) {
  struct Case {
    host::Vector2 rect;
    // Only the product of the two counts is compared. At one unit per tile, 300 × 300 would need
    // 90,000 tiles and 360,000 vertices; 127 × 127 tiles need 64,516.
    size_t columns, rows;
  } cases[] = {
      {{300, 300}, 127, 127},
      // Fewer columns than rows: the quotient must not be an integer 0.
      {{30, 3000}, 1274, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    // Emptied per case because exactly one error is expected for each.
    log.Clear();
    TiledImage& image = Tiled(c.rect, 1, 1);
    image.gameObject().name = "Pattern";
    const auto quads = Quads(image);
    EXPECT_EQ(quads.size(), c.columns * c.rows);
    EXPECT_LE(image.mesh().vertexCount(), static_cast<size_t>(TiledImage::kMaxVertices));
    const auto errors = log.Texts(host::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Too many sprite tiles on Image \"Pattern\". The tile size will be increased. To remove the limit on the "
              "number of tiles, set the Wrap mode to Repeat in the Image Import Settings");
    // The whole area stays covered.
    EXPECT_NEAR(quads.back().x1, c.rect.x, 1e-2);
    EXPECT_NEAR(quads.back().y1, c.rect.y, 1e-2);
  }
}

TEST_F(TiledImageTest, OtherDrawTypesAndNoFillUseTheirOwnMesh) {
  TiledImage& noFill = Tiled({35, 10});
  // Without a border the centre is all there is, so leaving it out gives an empty mesh.
  noFill.SetFillCenter(false);
  EXPECT_TRUE(Quads(noFill).empty());
  TiledImage& simple = Tiled({35, 10});
  // Simple draws the 35 × 10 area as one quad where Tiled would need four tiles.
  simple.SetType(host::Image::Type::Simple);
  EXPECT_EQ(Quads(simple).size(), 1u);
}

}  // namespace
}  // namespace fernwake::ui
