/*
 * Checks how a material is made from a registered shader, what its properties read as before they
 * are set, and what a copy shares with its source. The shader registry is static state, so the
 * fixture empties it and registers one shader before each test, then empties it again afterwards.
 * The tests reach that shader by name, directly or through the material's factory.
 */
#include "host/render/material.h"

#include <gtest/gtest.h>

namespace host {
namespace {

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing first keeps a shader left behind by earlier code in the same process from making a
    // lookup of a missing name succeed.
    Shader::ClearRegistry();
    Shader::Register("Mobile/Particles/Additive");
  }
  void TearDown() override { Shader::ClearRegistry(); }
};

TEST_F(MaterialTest, ShaderIsFoundOnlyWhenItExists) {
  auto shader = Shader::Find("Mobile/Particles/Additive");
  ASSERT_TRUE(shader);
  EXPECT_EQ(shader->name(), "Mobile/Particles/Additive");
  // Registering a known name again returns the shader already held, so comparing shaders by
  // pointer still works.
  EXPECT_EQ(Shader::Register("Mobile/Particles/Additive"), shader);

  EXPECT_FALSE(Shader::Find("Mobile/Particles/Alpha"));
  EXPECT_FALSE(Material::Create("Mobile/Particles/Alpha"));
  auto material = Material::Create("Mobile/Particles/Additive");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader(), shader);
}

TEST_F(MaterialTest, UnsetPropertiesReadTheirDefaults) {
  auto material = Material::Create("Mobile/Particles/Additive");
  EXPECT_FALSE(material->HasProperty("_MainTex"));
  EXPECT_EQ(material->color(), (Color{1, 1, 1, 1}));
  EXPECT_FALSE(material->mainTexture());
  EXPECT_EQ(material->mainTextureOffset(), (Vector2{0, 0}));

  material->SetTextureOffset("_MainTex", {0.25f, 0});
  EXPECT_TRUE(material->HasProperty("_MainTex"));
  EXPECT_FALSE(material->mainTexture());  // an offset alone gives no texture
}

TEST_F(MaterialTest, CopyIsIndependentOfItsOriginal) {
  auto original = Material::Create("Mobile/Particles/Additive");
  auto texture = std::make_shared<Texture>(4, 4);
  original->name = "Glow";
  original->set_color({1, 0, 0, 1});
  original->set_mainTexture(texture);
  original->SetColor("_TintColor", {0, 1, 0, 0.5f});

  auto copy = original->Copy();
  EXPECT_EQ(copy->name, "Glow");
  EXPECT_EQ(copy->shader(), original->shader());
  EXPECT_EQ(copy->GetColor("_TintColor"), (Color{0, 1, 0, 0.5f}));
  EXPECT_EQ(copy->mainTexture(), texture);  // textures are shared, not duplicated

  // The copy now changes every value checked below; the original must still read red, a zero
  // offset and its texture.
  copy->set_color({0, 0, 1, 1});
  copy->set_mainTextureOffset({0.5f, 0.5f});
  copy->set_mainTexture(nullptr);
  EXPECT_EQ(original->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(original->mainTextureOffset(), (Vector2{0, 0}));
  EXPECT_EQ(original->mainTexture(), texture);
}

}  // namespace
}  // namespace host
