/*
 * Checks the renderer components on live game objects: when a renderer gets its own copy of a
 * shared material, how a sprite's world bounds follow the transform, and a few smaller counters
 * and shared values. Reading a renderer's own material changes its state, because the copy
 * replaces the shared one, so the order of the reads in the first test matters.
 */
#include "host/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(RendererTest, OwnMaterialIsCopiedOnceOnFirstAccess) {
  HeadlessHost fx;
  auto shared = std::make_shared<Material>(std::make_shared<Shader>("Sprites/Default"));
  auto& a = GameObject::Create("A").Add<SpriteRendererComponent>();
  auto& b = GameObject::Create("B").Add<SpriteRendererComponent>();
  // With no material assigned there is nothing to copy, so the access yields null.
  EXPECT_FALSE(a.material());
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  auto own = a.material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a.material(), own);  // kept, not copied again
  EXPECT_EQ(a.sharedMaterial(), own);
  own->set_color({1, 0, 0, 1});
  own->set_mainTextureOffset({0.5f, 0});
  EXPECT_EQ(shared->color(), (Color{1, 1, 1, 1}));
  // The copy belongs to the first renderer alone; the second still points at the shared material,
  // whose colour is untouched.
  EXPECT_EQ(b.sharedMaterial(), shared);

  // The list is assigned directly rather than through the setter, so the renderer has to notice
  // that its earlier copy is no longer in use.
  a.sharedMaterials = {shared};  // assigned anew: the next access copies the new one
  EXPECT_NE(a.material(), own);
  EXPECT_NE(a.material(), shared);
}

TEST(RendererTest, SpriteRendererBoundsFollowTheTransformAndFlips) {
  HeadlessHost fx;
  auto sprite = Sprite::Create(std::make_shared<Texture>(100, 50), {0, 0, 100, 50}, {0, 0}, 50);  // 2 × 1 units
  struct Case {
    const char* what;
    Vector3 position, scale, euler;
    bool flipX;
    Vector3 center, size;
  };
  // The unmoved sprite is centred on (1, 0.5). Scaling by (2, 3) and moving by (3, -1) gives 1·2 +
  // 3 = 5 and 0.5·3 - 1 = 0.5. A quarter turn sends the centre to (-0.5, 1) and swaps width and
  // height.
  const Case cases[] = {
      {"at the origin, pivot bottom-left", {}, {1, 1, 1}, {}, false, {1, 0.5f, 0}, {2, 1, 0}},
      {"moved and scaled", {3, -1, 2}, {2, 3, 1}, {}, false, {5, 0.5f, 2}, {4, 3, 0}},
      {"flipped about the pivot", {}, {1, 1, 1}, {}, true, {-1, 0.5f, 0}, {2, 1, 0}},
      {"turned a quarter", {}, {1, 1, 1}, {0, 0, 90}, false, {-0.5f, 1, 0}, {1, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& object = GameObject::Create("Building");
    object.transform().SetLocalPosition(c.position);
    object.transform().SetLocalScale(c.scale);
    object.transform().SetLocalEulerAngles(c.euler);
    auto& r = object.Add<SpriteRendererComponent>();
    r.sprite = sprite;
    r.flipX = c.flipX;
    const Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(b.center.z, c.center.z, 1e-5f);
    EXPECT_NEAR(b.size().x, c.size.x, 1e-5f);
    EXPECT_NEAR(b.size().y, c.size.y, 1e-5f);
  }
  auto& empty = GameObject::Create("Empty").Add<SpriteRendererComponent>();
  empty.gameObject().transform().SetLocalPosition({1, 2, 3});
  // Without a sprite the bounds shrink to a point at the object's position.
  EXPECT_EQ(empty.bounds(), Bounds(Vector3(1, 2, 3), Vector3()));
}

TEST(RendererTest, TrailCountsClearsAndWhiteTextureIsShared) {
  HeadlessHost fx;
  auto& trail = GameObject::Create("Trail").Add<TrailRenderer>();
  trail.Clear();
  trail.Clear();
  EXPECT_EQ(trail.clearCount(), 2);

  const auto& white = Texture::whiteTexture();
  EXPECT_EQ(white, Texture::whiteTexture());
  EXPECT_EQ(white->GetPixel(3, 3), (Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace host
