/*
 * Tests a UI graphic that draws a particle system as a mesh of quads. The fixture owns one system
 * and wires it to a renderer before activation, when the renderer changes the system's settings
 * and picks a material. From then on a frame step refreshes the texture and marks the mesh dirty
 * while particles are emitted, and UpdateGeometry turns live particles into vertices. The shader
 * registry is shared between tests, so the fixture empties it on both sides.
 */
#include "ui/particles/ui_particle_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/math/scalar.h"
#include "host/render/material.h"
#include "host/render/sprite.h"
#include "host/render/sprite_renderer.h"
#include "host/render/texture.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using host::Vector3;

class UIParticleRendererTest : public ::testing::Test {
 protected:
  UIParticleRendererTest() {
    host::Shader::ClearRegistry();
    // Starts above the limit and with sheet animation on, so the set-up test can see both being
    // changed.
    system.main.maxParticles = 20000;
    system.main.startSpeed = 0;
    // Particles then come from explicit Emit calls, so their number is known, unless a test turns
    // emission back on.
    system.emission.enabled = false;
    system.textureSheetAnimationEnabled = true;
    systemObject.Add<host::ParticleSystemRenderer>().sharedMaterials.push_back(host::Graphic::DefaultMaterial());
  }
  ~UIParticleRendererTest() override { host::Shader::ClearRegistry(); }

  UIParticleRenderer& Renderer(std::shared_ptr<host::Sprite> sprite = nullptr) {
    host::GameObject& object = ui.Element("Particles");
    object.SetActive(false);  // set up before it is created
    auto& renderer = object.Add<UIParticleRenderer>();
    renderer._particleSystem = &system;
    renderer._particleSprite = std::move(sprite);
    object.SetActive(true);
    return renderer;
  }
  static bool Near(Vector3 a, Vector3 b) { return host::Approximately(a, b); }

  testing::UiFixture ui{0.05f};
  host::GameObject& systemObject = host::GameObject::Create("System");
  host::ParticleSystem& system = systemObject.Add<host::ParticleSystem>();
};

TEST_F(UIParticleRendererTest, SetUpTakesTheSystemOverForTheUi) {
  // Must come before Renderer(): the shader is looked up during set-up, and without it the default
  // material is used, as the next test shows.
  host::Shader::Register(UIParticleRenderer::ParticleShaderName);
  UIParticleRenderer& renderer = Renderer();
  EXPECT_EQ(system.main.maxParticles, 14000);
  EXPECT_EQ(system.main.scalingMode, host::ParticleSystemScalingMode::Hierarchy);
  EXPECT_FALSE(system.textureSheetAnimationEnabled);
  EXPECT_TRUE(ui.fx.logs.Contains(host::LogLevel::Warning,
                                  "Texture Sheet Animation is not (yet) supported by the UIParticleRenderer."));
  auto* own = systemObject.Get<host::ParticleSystemRenderer>();
  // With the system's own renderer off, the particles are not drawn a second time beside the
  // graphic.
  EXPECT_FALSE(own->enabled);
  EXPECT_TRUE(own->sharedMaterials.empty());
  EXPECT_EQ(renderer.material()->shader()->name(), "Mobile/Particles/Additive");
  EXPECT_EQ(renderer.mainTexture(), host::Texture::whiteTexture());
  EXPECT_EQ(renderer.imageUV(), (std::array<float, 4>{0, 0, 1, 1}));
}

TEST_F(UIParticleRendererTest, TheTextureComesFromTheSpriteOrTheMaterialAndASwapIsSeenAtTheFrameEnd) {
  UIParticleRenderer& renderer = Renderer();
  EXPECT_EQ(renderer.material(), host::Graphic::DefaultMaterial());  // no particle shader here

  auto texture = std::make_shared<host::Texture>(64, 64);
  auto material = std::make_shared<host::Material>(std::make_shared<host::Shader>("Custom"));
  material->set_mainTexture(texture);
  renderer.SetMaterial(material);
  EXPECT_EQ(renderer.mainTexture(), host::Texture::whiteTexture());
  ui.fx.Step();
  EXPECT_EQ(renderer.mainTexture(), texture);

  auto sheet = std::make_shared<host::Texture>(128, 128);
  // A sprite takes precedence over the material's texture, which is still set.
  renderer._particleSprite = host::Sprite::Create(sheet, host::Rect{32, 64, 32, 32}, {0.5f, 0.5f});
  ui.fx.Step();
  EXPECT_EQ(renderer.mainTexture(), sheet);
  // Left, bottom, right and top of the sprite's rect over the 128 texture: 32/128, 64/128, 64/128
  // and 96/128.
  EXPECT_EQ(renderer.imageUV(), (std::array<float, 4>{0.25f, 0.5f, 0.5f, 0.75f}));
}

TEST_F(UIParticleRendererTest, EachLiveParticleBecomesOneQuadTurnedByItsRotation) {
  system.main.simulationSpace = host::ParticleSystemSimulationSpace::World;
  system.main.startSize = 2;
  system.main.startColor = host::Color{1, 0, 0, 1};
  systemObject.transform().SetPosition({10, 20, 0});
  UIParticleRenderer& renderer = Renderer();
  renderer.gameObject().transform().SetPosition({4, 5, 0});
  system.Emit(1);
  // Read when a particle is emitted, so the first one stays unturned.
  system.main.startRotation = 90;
  system.Emit(1);

  renderer.UpdateGeometry();
  const auto& vertices = renderer.mesh().vertices();
  // Two particles at four vertices each, and two triangles or six indices per quad.
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(renderer.mesh().indexCount(), 12u);
  // In the graphic's space the particles sit at (6, 15).
  const std::vector<Vector3> plain = {{5, 14, 0}, {5, 16, 0}, {7, 16, 0}, {7, 14, 0}};
  // -90°: each corner moves to the next one clockwise.
  const std::vector<Vector3> turned = {{5, 16, 0}, {7, 16, 0}, {7, 14, 0}, {5, 14, 0}};
  const std::vector<host::Vector2> uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(vertices[i].position, plain[i]));
    EXPECT_TRUE(Near(vertices[4 + i].position, turned[i]));
    EXPECT_EQ(vertices[i].uv0, uvs[i]);
    // The texture coordinates stay with their corners, so the picture turns along with the quad.
    EXPECT_EQ(vertices[4 + i].uv0, uvs[i]);
    EXPECT_EQ(vertices[i].color, (host::Color32{255, 0, 0, 255}));
  }

  renderer.gameObject().SetActive(false);
  renderer.UpdateGeometry();
  EXPECT_EQ(renderer.mesh().vertexCount(), 0u);
}

TEST_F(UIParticleRendererTest, TheMeshIsMarkedForRebuildOnlyWhileTheSystemEmits) {
  UIParticleRenderer& renderer = Renderer();
  int marks = 0;
  renderer.verticesDirtied.Subscribe([&marks] { ++marks; });
  system.emission.enabled = true;
  system.main.loop = false;
  system.main.duration = 1;
  system.main.startLifetime = 5;
  system.Play();
  ui.fx.Run(0.5);
  // 0.5 s is ten frames; one is allowed to pass without a mark.
  EXPECT_GE(marks, 9);
  ui.fx.Run(0.6);
  ASSERT_FALSE(system.isEmitting());
  // Emission ended at 1 s, but with a 5 s lifetime particles are still alive, so the unchanged
  // count below is due to emission and not to an empty system.
  ASSERT_GT(system.particleCount(), 0);
  const int stopped = marks;
  ui.fx.Run(1);
  EXPECT_EQ(marks, stopped);
}

TEST(UIParticleRendererWithoutSystemTest, DisablesItself) {
  testing::UiFixture ui;
  // Added to an active object without a _particleSystem, so set-up finds nothing to draw.
  auto& renderer = ui.Element("Particles").Add<UIParticleRenderer>();
  EXPECT_FALSE(renderer.enabled());
}

}  // namespace
}  // namespace fernwake::ui
