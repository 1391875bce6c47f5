/*
 * Checks how many particles a system holds frame by frame, when it counts as playing, emitting or
 * stopped, and where its particles lie. The fixture steps the host 0.1 s a frame and builds
 * systems emitting ten a second, so one particle is due per frame and counts can be worked out by
 * hand. Tests change settings on the returned system, start it with Play or Emit, then step the
 * host and read the particles back.
 */
#include "host/fx/particle_system.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  HeadlessHost fx{0.1f};

  // Ten particles a second over one second, without looping.
  ParticleSystem& Burst(MinMaxFloat lifetime, uint32_t seed = 7) {
    // Each call makes a new object, so systems from earlier calls stay in the host and step along
    // with the new one.
    auto& ps = GameObject::Create("Burst").Add<ParticleSystem>();
    ps.main.duration = 1.0f;
    ps.main.loop = false;
    ps.main.startLifetime = lifetime;
    ps.emission.rateOverTime = 10;
    ps.randomSeed = seed;
    return ps;
  }
};

TEST_F(ParticleSystemTest, CountOverTimeEndsOnceTheLongestLifetimeHasPassed) {
  struct Row {
    int frame;
    int minCount, maxCount;
    bool playing, emitting;
  };
  struct Case {
    const char* what;
    MinMaxFloat lifetime;
    std::vector<Row> rows;
  };
  // With a lifetime of 1 s, a particle emitted in frame n is gone in frame n + 10: 9 are left in
  // frame 11 and none in frame 20. With the range, those from frames 6 to 10 are under 0.5 s old
  // in frame 10, hence at least 5, and frame 25 is 1.5 s after the last emission.
  const Case cases[] = {
      {"constant lifetime 1 s", 1.0f,
       {{5, 5, 5, true, true}, {10, 10, 10, true, false}, {11, 9, 9, true, false}, {19, 1, 1, true, false},
        {20, 0, 0, false, false}}},
      {"lifetime from 0.5 to 1.5 s", MinMaxFloat::Range(0.5f, 1.5f),
       {{5, 5, 5, true, true}, {10, 5, 10, true, false}, {15, 0, 10, true, false}, {25, 0, 0, false, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& ps = Burst(c.lifetime);
    EXPECT_EQ(ps.main.startLifetime.Max(), c.lifetime.Max());
    ps.Play();
    int frame = 0;
    int previous = 0;
    for (const auto& r : c.rows) {
      // Rows give absolute frame numbers in rising order; the loop steps only the difference,
      // checking the frames between too.
      while (frame < r.frame) {
        fx.Step();
        ++frame;
        for (const auto& p : ps.GetParticles()) {  // every live particle is inside its lifetime
          EXPECT_GT(p.remainingLifetime, 0);
          EXPECT_LE(p.remainingLifetime, p.startLifetime);
          EXPECT_GE(p.startLifetime, c.lifetime.constantMin);
          EXPECT_LE(p.startLifetime, c.lifetime.Max());
        }
        if (frame > 10) {
          EXPECT_LE(ps.particleCount(), previous) << "no emission after the cycle";
        }
        previous = ps.particleCount();
      }
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      EXPECT_GE(ps.particleCount(), r.minCount);
      EXPECT_LE(ps.particleCount(), r.maxCount);
      EXPECT_EQ(ps.isPlaying(), r.playing);
      EXPECT_EQ(ps.isEmitting(), r.emitting);
    }
    EXPECT_TRUE(ps.isStopped());
  }
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
  // Five frames are shorter than the least lifetime of 0.5 s, so no particle has run out and the
  // lists hold all that were emitted.
  auto draw = [&](uint32_t seed) {
    auto& ps = Burst(MinMaxFloat::Range(0.5f, 1.5f), seed);
    ps.main.startSize = MinMaxFloat::Range(1, 2);
    ps.main.startRotation = MinMaxFloat::Range(0, 360);
    ps.main.startColor = {1, 0.5f, 0, 1};
    ps.Play();
    fx.Step(5);
    std::vector<std::tuple<float, float, float>> out;
    for (const auto& p : ps.GetParticles()) {
      EXPECT_EQ(p.GetCurrentColor(), (Color{1, 0.5f, 0, 1}));
      out.emplace_back(p.startLifetime, p.GetCurrentSize(), p.rotation);
    }
    return out;
  };
  EXPECT_EQ(draw(3), draw(3));
  EXPECT_NE(draw(3), draw(4));
}

TEST_F(ParticleSystemTest, StopClearEmitAndTheLimit) {
  auto& ps = Burst(2.0f);
  ps.main.loop = true;
  ps.main.maxParticles = 4;
  ps.main.startSpeed = 1;
  ps.Emit(2);  // not playing: emitted all the same
  EXPECT_EQ(ps.particleCount(), 2);
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  // Ten more would be due, but two places were taken by Emit, and a 2 s lifetime frees none in
  // this time.
  fx.Step(10);
  EXPECT_EQ(ps.particleCount(), 4);  // capped
  EXPECT_FLOAT_EQ(ps.GetParticles()[0].position.y, 1.0f);  // moved 1 s at speed 1

  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_FALSE(ps.isStopped());  // the live ones run out
  // 2.5 s, longer than the 2 s the last particle can live.
  fx.Step(25);
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  ps.emission.rateOverTimeMultiplier = 0;  // a tweened-down rate emits nothing
  fx.Step(5);
  EXPECT_EQ(ps.particleCount(), 0);
  ps.emission.rateOverTimeMultiplier = 2;
  fx.Step(1);
  // The multiplier scales the rate: 10 * 2 a second over 0.1 s gives 2. The five frames at zero
  // leave no backlog.
  EXPECT_EQ(ps.particleCount(), 2);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  // Clear takes the particles away without ending play.
  EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
  for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
    auto& ps = Burst(5.0f);
    ps.main.simulationSpace = space;
    // Without speed, a particle's position can differ between the two cases only through the
    // chosen space.
    ps.main.startSpeed = 0;
    ps.gameObject().transform().SetLocalPosition({2, 3, 0});
    ps.Emit(1);
    ps.gameObject().transform().SetLocalPosition({10, 10, 0});  // the emitter moves on
    fx.Step();
    const Vector3 p = ps.GetParticles().at(0).position;
    if (space == ParticleSystemSimulationSpace::World) {
      // Fixed at the emitter's place at the time of Emit, before it moved to (10, 10, 0).
      EXPECT_EQ(p, Vector3(2, 3, 0));
    } else {
      EXPECT_EQ(p, Vector3(0, 0, 0));  // in the system's own space, wherever it is
    }
  }
  auto& turned = Burst(5.0f);
  turned.main.simulationSpace = ParticleSystemSimulationSpace::World;
  turned.main.startSpeed = 1;
  turned.gameObject().transform().SetLocalEulerAngles({0, 0, -90});  // up turns to +x
  turned.Emit(1);
  fx.Step(10);
  // Ten frames of 0.1 s at speed 1 cover one unit. The direction is turned with the emitter, with
  // a little float error from the turn.
  EXPECT_NEAR(turned.GetParticles().at(0).position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.GetParticles().at(0).position.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace host
