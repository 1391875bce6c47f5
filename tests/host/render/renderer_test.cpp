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
  EXPECT_EQ(b.sharedMaterial(), shared);

  a.sharedMaterials = {shared};  // assigned anew: the next access copies the new one
  EXPECT_NE(a.material(), own);
  EXPECT_NE(a.material(), shared);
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
