/*
 * Tests two particle components against a simulated clock that moves in 0.05 s frames. A spawned
 * effect is given hand-built systems, played, and watched through a ref until it destroys its own
 * object. The building effect is driven through sizing, sorting and a loop whose waits come from a
 * scripted random source, with PlayedEvent recording when each play happened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/fx/particle_system.h"
#include "support/scripted_random.h"
#include "ui/particles/building_particles.h"
#include "ui/particles/spawned_particles.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

host::ParticleSystem& System(host::GameObject& parent, const char* name, float duration, float lifetime) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  auto& system = object.Add<host::ParticleSystem>();
  object.Add<host::ParticleSystemRenderer>();
  system.main.duration = duration;
  system.main.loop = false;
  // Lifetimes vary from 0.5 up to the given value; the effect has to wait for the upper end, since
  // any particle may draw it.
  system.main.startLifetime = host::MinMaxFloat::Range(0.5f, lifetime);
  return system;
}

TEST(SpawnedParticlesTest, TheEffectRemovesItselfOnceItsLongestSystemIsOver) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> systems;  // duration, largest start lifetime
    double alive;                                  // still there at this time
    double gone;                                   // destroyed by this time
  };
  // The first row has systems lasting up to 1.5 + 2.0 = 3.5 s and 1.0 + 0.5 = 1.5 s, so removal is
  // expected at 3.5 s and is checked one frame to either side. With no systems the object goes in
  // the first frame.
  const std::vector<Case> cases = {
      {"two systems", {{1.5f, 2.0f}, {1.0f, 0.5f}}, 3.45, 3.55},
      {"none", {}, 0.0, 0.05},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case restarts the clock, which the subtraction from c.gone below relies
    // on.
    testing::UiFixture ui(0.05f);
    host::GameObject& object = host::GameObject::Create("Burst");
    auto& effect = object.Add<SpawnedParticles>();
    for (const auto& [duration, lifetime] : c.systems) {
      auto& system = System(object, "System", duration, lifetime);
      effect._particleSystems.emplace_back(&system);
      effect._particleRenderers.emplace_back(system.gameObject().Get<host::ParticleSystemRenderer>());
    }
    host::Ref<host::GameObject> handle(&object);
    effect.Play(12);
    for (const auto& renderer : effect._particleRenderers) EXPECT_EQ(renderer->sortingOrder, 12);
    for (const auto& system : effect._particleSystems) EXPECT_TRUE(system->isPlaying());
    if (c.alive > 0) {
      ui.fx.Run(c.alive);
      EXPECT_TRUE(handle);
    }
    ui.fx.Run(c.gone - ui.fx.clocks().time);
    EXPECT_FALSE(handle);
  }
}

class BuildingParticlesTest : public ::testing::Test {
 protected:
  BuildingParticlesTest() {
    effect._backgroundParticles = &System(object, "Back", 1, 1);
    effect._foregroundParticles = &System(object, "Front", 1, 1);
    effect.PlayedEvent.Subscribe([this] { plays.push_back(ui.fx.clocks().time); });
  }
  // These initializers run in order before the constructor body, so the scripted random is in
  // place before the effect exists.
  testing::UiFixture ui{0.05f};
  fernwake::testing::ScriptedRandom random;
  fernwake::testing::ScopedGlobalRandom randomScope{random};
  host::GameObject& object = host::GameObject::Create("Building");
  BuildingParticles& effect = object.Add<BuildingParticles>();
  std::vector<double> plays;
};

TEST_F(BuildingParticlesTest, FitsTheFootprintAndSortsAroundTheBuilding) {
  effect.Initialize(3, 2);
  EXPECT_EQ(object.transform().localScale(), host::Vector3(3, 2, 1));
  effect.SetSortingOrder(10);
  EXPECT_EQ(effect._backgroundParticles->gameObject().Get<host::ParticleSystemRenderer>()->sortingOrder, 9);
  EXPECT_EQ(effect._foregroundParticles->gameObject().Get<host::ParticleSystemRenderer>()->sortingOrder, 11);

  effect._backgroundParticles = nullptr;  // a missing system is skipped
  effect.SetSortingOrder(4);
  effect.Play();
  EXPECT_TRUE(effect._foregroundParticles->isPlaying());
  // PlayedEvent fires once per Play, even with one of the systems missing.
  EXPECT_EQ(plays.size(), 1u);
}

TEST_F(BuildingParticlesTest, LoopsAfterRandomWaitsUntilStoppedAndOnlyWhileEnabled) {
  random.Floats({1.0f, 2.0f, 1.0f, 5.0f, 30.0f});
  object.SetActive(false);
  effect.Play(30, 60);
  ui.fx.Run(3);
  EXPECT_TRUE(plays.empty());
  EXPECT_EQ(random.DrawCount(), 0u);

  object.SetActive(true);  // the loop starts with a fresh wait (1 s), then 2 s
  ui.fx.Run(3.05);
  ASSERT_EQ(plays.size(), 2u);
  // The scripted waits ignore the requested 30 to 60 range to keep the test short; the recorded
  // draw shows which bounds were asked for.
  EXPECT_EQ(random.Draws()[0], (fernwake::testing::ScriptedRandom::Draw{
                                   fernwake::testing::ScriptedRandom::DrawKind::Float, 30, 60}));

  effect.SetEnabled(false);  // the running wait (1 s) is dropped
  ui.fx.Run(2);
  effect.SetEnabled(true);  // and a new one (5 s) drawn
  ui.fx.Run(4.9);
  EXPECT_EQ(plays.size(), 2u);
  ui.fx.Run(0.2);
  EXPECT_EQ(plays.size(), 3u);

  effect.Stop();
  // Outlasts the 30 s wait drawn after the third play as well as the 60 s upper bound.
  ui.fx.Run(120);
  EXPECT_EQ(plays.size(), 3u);
  EXPECT_FALSE(effect.isLooping());
}

}  // namespace
}  // namespace fernwake::ui
