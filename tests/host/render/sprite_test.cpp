/*
 * Checks the geometry a sprite derives from its rectangle: texture coordinates with and without
 * the border, and bounds in world units around the pivot. Both tests run tables of cases through
 * the sprite factory and compare plain numbers, so no host is needed.
 */
#include "host/render/sprite.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(SpriteTest, TextureCoordinatesOfTheRectAndItsInside) {
  struct Case {
    const char* what;
    int textureWidth, textureHeight;
    Rect rect;
    SpriteBorder border;
    TextureCoords outer, inner;
  };
  // For the atlas cell the outer left edge is 50 / 200 = 0.25 and the right 150 / 200 = 0.75. The
  // border moves them in to 60 / 200 = 0.3 and 130 / 200 = 0.65.
  const Case cases[] = {
      {"whole texture, no border", 100, 50, {0, 0, 100, 50}, {}, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"atlas cell with a border", 200, 100, {50, 25, 100, 50}, {10, 5, 20, 15},
       {0.25f, 0.25f, 0.75f, 0.75f}, {0.3f, 0.3f, 0.65f, 0.6f}},
      {"no texture to measure by", 0, 0, {0, 0, 10, 10}, {2, 2, 2, 2}, {0, 0, 1, 1}, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A width of 0 selects a null texture; both sets of coordinates then fall back to the full 0
    // to 1 range, border or not.
    auto texture = c.textureWidth > 0 ? std::make_shared<Texture>(c.textureWidth, c.textureHeight) : nullptr;
    auto sprite = Sprite::Create(texture, c.rect, {0.5f, 0.5f});
    sprite->border = c.border;
    auto near = [](TextureCoords a, TextureCoords b) {
      EXPECT_FLOAT_EQ(a.uMin, b.uMin);
      EXPECT_FLOAT_EQ(a.vMin, b.vMin);
      EXPECT_FLOAT_EQ(a.uMax, b.uMax);
      EXPECT_FLOAT_EQ(a.vMax, b.vMax);
    };
    near(sprite->outerUV(), c.outer);
    near(sprite->innerUV(), c.inner);
  }
}

TEST(SpriteTest, BoundsArePlacedByThePivotInWorldUnits) {
  auto texture = std::make_shared<Texture>(64, 64);
  struct Case {
    Vector2 pivot;
    float pixelsPerUnit;
    Bounds bounds;
  };
  // At 20 pixels per unit the 40 × 20 rectangle measures 2 × 1. Pivot (1, 0.25) puts the centre at
  // (0.5 - 1)·2 = -1 and (0.5 - 0.25)·1 = 0.25. Zero pixels per unit gives empty bounds.
  const Case cases[] = {
      {{0.5f, 0.5f}, 100, Bounds({0, 0, 0}, {0.4f, 0.2f, 0})},
      {{0, 0}, 100, Bounds({0.2f, 0.1f, 0}, {0.4f, 0.2f, 0})},
      {{1, 0.25f}, 20, Bounds({-1, 0.25f, 0}, {2, 1, 0})},
      {{0.5f, 0.5f}, 0, Bounds{}},
  };
  for (const auto& c : cases) {
    auto sprite = Sprite::Create(texture, {8, 8, 40, 20}, c.pivot, c.pixelsPerUnit);
    const Bounds b = sprite->bounds();
    EXPECT_FLOAT_EQ(b.center.x, c.bounds.center.x) << c.pixelsPerUnit;
    EXPECT_FLOAT_EQ(b.center.y, c.bounds.center.y) << c.pixelsPerUnit;
    EXPECT_FLOAT_EQ(b.extents.x, c.bounds.extents.x) << c.pixelsPerUnit;
    EXPECT_FLOAT_EQ(b.extents.y, c.bounds.extents.y) << c.pixelsPerUnit;
  }
}

}  // namespace
}  // namespace host
