/*
 * Plays camera animations on a clock moved by hand and checks the position, zoom and velocity they
 * report. A test fills a CameraAnimationBuilder, Start builds it against the shared timing and the
 * fixture's camera state, and Frame moves time on before the getters are read again. Other tests
 * stop at the builder or at the first read, to show which settings replace one another and how a
 * scene object becomes a target point.
 */
#include "island/camera/camera_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/game_object.h"
#include "host/input/colliders2d.h"
#include "host/testing/headless_host.h"

namespace fernwake::island {
namespace {

using host::Vector2;

// The camera clock follows the trusted clock, moved by hand one frame at a time.
class CameraAnimationTest : public ::testing::Test {
 protected:
  // The clock moves first, so the host step already runs at the new time. It is one step whatever
  // the seconds are: Frame(0.25) is a single long frame, not five of 0.05.
  void Frame(double seconds = 0.05) {
    clock.Advance(seconds);
    fx.Step(1);
  }
  // Uses the fixture's camera as it is at the call, so a test that wants another starting point
  // must change it before Start.
  std::unique_ptr<CameraAnimation> Start(const CameraAnimationBuilder& builder) {
    return builder.Build(timing, camera);
  }

  host::HeadlessHost fx{0.05f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  // Must stay below the clock it refers to and above timing, so that timing is built while the
  // manual clock is in force; destruction then runs in the reverse order.
  foundation::ScopedTrustedClock clockScope{clock};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  CameraAnimationBuilder::CameraState camera{{4, 6}, 500};
};

TEST_F(CameraAnimationTest, AnAnimationWithoutDurationFinishesInItsFirstFrame) {
  // NaN compares false with everything, so a plain "duration <= 0" would not catch it; it has to
  // finish like zero and the negative value.
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(duration);
    auto animation = Start(CameraAnimationBuilder(duration).SetPosition(std::nullopt, Vector2{-7.3f, 5.9f}).SetZoom(
        std::nullopt, 300.0f));
    // No Frame has run yet: the animation must be complete on the first read after Start.
    EXPECT_EQ(animation->Progress(), 1.0f);
    EXPECT_TRUE(animation->GetIsFinished());
    EXPECT_EQ(animation->GetPosition(), (Vector2{-7.3f, 5.9f}));
    EXPECT_EQ(animation->GetZoom(), 300.0f);
  }
}

TEST_F(CameraAnimationTest, ProgressRunsOnTheAnimationClockAndEndsExactlyAtTheTarget) {
  camera.Position = {-7.3f, 123.4f};
  auto animation = Start(CameraAnimationBuilder(1.0f).SetPosition(std::nullopt, Vector2{5.9f, -0.7f}));
  EXPECT_EQ(animation->GetPosition(), camera.Position);
  Frame(0.25);
  // The default curve: 3p² − 2p³.
  const float t = 3 * 0.0625f - 2 * 0.015625f;
  // A quarter of the second gives t = 0.1875 - 0.03125 = 0.15625, so x = -7.3 + 13.2 * 0.15625 =
  // -5.2375. The start was left out of the builder and comes from the camera.
  EXPECT_NEAR(animation->GetPosition()->x, -7.3f + (5.9f + 7.3f) * t, 1e-4);
  EXPECT_FALSE(animation->GetIsFinished());
  Frame(0.75);
  EXPECT_TRUE(animation->GetIsFinished());
  // Compared without a tolerance: adding the float difference back to the start could miss the
  // target by a rounding step.
  EXPECT_EQ(animation->GetPosition(), (Vector2{5.9f, -0.7f}));
  Frame(1.0);
  EXPECT_GT(animation->Progress(), 1.0f) << "progress is not clamped";
  EXPECT_EQ(animation->GetPosition(), (Vector2{5.9f, -0.7f}));
}

TEST_F(CameraAnimationTest, AnOvershootingCurveStaysBetweenFromAndTo) {
  // Up to 1.5 in the middle, down to -0.5 near the start.
  const host::AnimationCurve overshoot({{0, 0, -6, -6}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
  // At 1.5 the bare interpolation would give the position (15, 30) and the zoom 100. The zoom runs
  // downwards, so its limits have to hold when the start is the larger value.
  auto animation = Start(CameraAnimationBuilder(1.0f)
                             .SetPosition(Vector2{0, 0}, Vector2{10, 20}, overshoot)
                             .SetZoom(400.0f, 200.0f, overshoot));
  for (int i = 0; i < 20; ++i) {
    Frame();
    const Vector2 p = *animation->GetPosition();
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 10);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 20);
    EXPECT_GE(*animation->GetZoom(), 200);
    EXPECT_LE(*animation->GetZoom(), 400);
  }
}

TEST_F(CameraAnimationTest, ChannelsExcludeOneAnotherButZoomCombines) {
  // The flags tell which getters hold a value after Start. Of position, velocity and follow the
  // one set last wins, and a follow target shows up as a position.
  struct Case {
    const char* name;
    CameraAnimationBuilder builder;
    bool position;
    bool velocity;
    bool zoom;
  };
  host::GameObject& target = host::GameObject::Create("Target");
  const Case cases[] = {
      {"position, then velocity", CameraAnimationBuilder(1).SetPosition(Vector2{}, Vector2{1, 1}).SetVelocity({3, 0}),
       false, true, false},
      {"velocity, then follow", CameraAnimationBuilder(1).SetVelocity({3, 0}).SetFollowTarget(&target.transform()),
       true, false, false},
      {"zoom, then position", CameraAnimationBuilder(1).SetZoom(std::nullopt, 2.0f).SetPosition(std::nullopt, Vector2{}),
       true, false, true},
      {"position, then zoom", CameraAnimationBuilder(1).SetPosition(std::nullopt, Vector2{}).SetZoom(std::nullopt, 2.0f),
       true, false, true},
      {"a start without a target", CameraAnimationBuilder(1).SetPosition(Vector2{1, 1}, std::nullopt), false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto animation = Start(c.builder);
    EXPECT_EQ(animation->GetPosition().has_value(), c.position);
    EXPECT_EQ(animation->GetVelocity().has_value(), c.velocity);
    EXPECT_EQ(animation->GetZoom().has_value(), c.zoom);
  }
}

TEST_F(CameraAnimationTest, AFollowAnimationTracksItsTargetToTheLastFrame) {
  host::GameObject& walker = host::GameObject::Create("Walker");
  auto animation = Start(CameraAnimationBuilder(0.5f).SetFollowTarget(&walker.transform(), Vector2{0, 10}));
  // The walker moves before each frame and is compared after it, so a camera lagging one frame
  // behind fails. The animation's own end stops the loop, which makes the finishing frame the last
  // one checked.
  for (int i = 1; !animation->GetIsFinished(); ++i) {
    walker.transform().SetPosition({static_cast<float>(i), 2.0f * static_cast<float>(i), 0});
    Frame();
    EXPECT_EQ(animation->GetPosition(), (Vector2{static_cast<float>(i), 2.0f * static_cast<float>(i) + 10}));
  }
  // Once the target is gone the camera stays where it last was.
  const Vector2 last = *animation->GetPosition();
  host::DestroyNow(walker);
  EXPECT_EQ(animation->GetPosition(), last);
}

TEST_F(CameraAnimationTest, AFlingDecaysToRestScaledByTheFrame) {
  auto animation = Start(CameraAnimationBuilder(1.0f).SetVelocity({100, -40}));
  Frame(0.5);
  // The reported velocity is already multiplied by the frame's length. Halfway, 100 has fallen to
  // 50 and -40 to -20, each times this value; a zero frame would hide a wrong decay, hence the
  // assertion.
  const float frame = timing.GetDeltaTime(foundation::DeltaTimeType::Animation);
  ASSERT_GT(frame, 0);
  EXPECT_NEAR(animation->GetVelocity()->x, 50 * frame, 1e-3);
  EXPECT_NEAR(animation->GetVelocity()->y, -20 * frame, 1e-3);
  Frame(0.5);
  EXPECT_EQ(animation->GetVelocity(), (Vector2{0, 0}));
}

// A building's position is the bottom corner of its footprint; its collider covers what is seen.
TEST_F(CameraAnimationTest, AMoveToASceneObjectAimsAtItsColliderOrElseItsPosition) {
  host::GameObject& sign = host::GameObject::Create("Sign");
  sign.transform().SetPosition({30, 40, 5});
  CameraAnimationBuilder builder(1);
  builder.SetPosition(sign, 12.5f);
  // Without a collider the offset goes on the object's y, 40 + 12.5 = 52.5, and z is dropped.
  EXPECT_EQ(builder.ToPosition(), (Vector2{30, 52.5f}));
  EXPECT_FALSE(builder.FromPosition().has_value());

  host::GameObject& building = host::GameObject::Create("Building");
  building.transform().SetPosition({30, 40, 5});
  auto& collider = building.Add<host::BoxCollider2D>();
  collider.SetSize({20, 10});
  collider.SetOffset({4, 30});
  builder.SetPosition(building, 12.5f);
  // The collider's offset counts but its size does not: x = 30 + 4 and y = 40 + 30 + 12.5. The
  // second SetPosition on the same builder replaces the sign's target.
  EXPECT_EQ(builder.ToPosition(), (Vector2{34, 82.5f}));
}

}  // namespace
}  // namespace fernwake::island
